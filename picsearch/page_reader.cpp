#include "picsearch/page_reader.h"

#include <span>

#include "common/text936.h"
#include "platform/page_documents.h"
#include "platform/pending_events.h"
#include "platform/windows.h"

namespace picsearch {
namespace {
using platform::Variant;

constexpr const char* kServerClass = "Internet Explorer_Server";
constexpr const char* kTypeList = "image";
constexpr unsigned kRequestTimeoutMs = 1000;

// The elements of one tag below the document's body, as a collection.
// item(index) with the index as a floating-point number, as the walk passes it.
platform::ObjectRef itemOf(const platform::ObjectRef& collection, std::int64_t index) {
    const Variant argument(static_cast<double>(index));
    return platform::callMethod(collection, "item", std::span<const Variant>(&argument, 1)).toObject();
}

platform::ObjectRef elementsOf(const platform::ObjectRef& document, const char* tag) {
    platform::ObjectRef all = platform::getProperty(platform::getProperty(document, "body").toObject(), "all").toObject();
    return platform::callMethod(all, "tags", {Variant(tag)}).toObject();
}

std::optional<std::string> sourceOf(const platform::ObjectRef& element) {
    std::string source = platform::getProperty(element, "src").toText();
    if (source.empty()) return std::nullopt;
    return common::utf8ToCp936(std::move(source));
}
}  // namespace

std::optional<std::string> PageReader::GetPictureAddress(platform::WindowHandle window, int n) {
    BindPage(window);
    PictureAddressList list = CollectPictureAddresses();
    if (n < 1 || static_cast<std::size_t>(n) > list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(n) - 1];
}

bool PageReader::BindPage(platform::WindowHandle window) {
    if (!platform::isWindow(window)) return false;
    platform::WindowHandle target = window;
    if (platform::windowClassName(window) != kServerClass) {
        target = SearchServerWindow(window);
        if (target == 0) return document_ != nullptr;
    }
    std::uint32_t request = platform::registerWindowMessage("WM_HTML_GETOBJECT");
    std::uintptr_t result = 0;
    platform::sendMessageTimeout(target, request, 0, 0, platform::kSendAbortIfHung, kRequestTimeoutMs, &result);
    document_.reset();
    document_ = platform::objectFromToken(result);
    return document_ != nullptr;
}

PictureAddressList PageReader::CollectPictureAddresses() const {
    PictureAddressList list;
    {
        platform::ObjectRef inputs = elementsOf(document_, "input");
        std::int64_t n = platform::getProperty(inputs, "length").toInteger();
        for (std::int64_t i = 0; i < n; ++i) {
            platform::ObjectRef input = itemOf(inputs, i);
            std::string type = common::utf8ToCp936(platform::getProperty(input, "type").toText());
            if (common::occursIn(kTypeList, type)) list.push_back(sourceOf(input));
        }
    }
    if (common::occursIn(kTypeList, "image")) {
        platform::ObjectRef images = elementsOf(document_, "img");
        std::int64_t m = platform::getProperty(images, "length").toInteger();
        for (std::int64_t i = 0; i < m; ++i)
            list.push_back(sourceOf(itemOf(images, i)));
    }
    return list;
}

platform::WindowHandle PageReader::SearchServerWindow(platform::WindowHandle parent) {
    platform::WindowHandle child = platform::findChildWindow(parent, 0);
    while (child != 0 && static_cast<std::int32_t>(child) >= 0) {
        if (platform::windowClassName(child) == kServerClass) return child;
        if (platform::WindowHandle found = SearchServerWindow(child)) return found;
        child = platform::findChildWindow(parent, child);
        platform::letPendingEventsRun();
    }
    return 0;
}

}  // namespace picsearch
