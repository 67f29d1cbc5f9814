#include "picsearch/page_reader.h"

#include <span>

#include "common/text936.h"
#include "picsearch/capture/browser_windows.h"
#include "platform/windows.h"

namespace picsearch {
namespace {
using platform::Variant;

constexpr const char* kTypeList = "image";
constexpr ServerWindowWalk kSearch{.letEventsRun = true, .stopAtNegativeHandle = true};

// The elements of one tag below the document's body, as a collection.
// item(index) with the index as a floating-point number, as the walk passes it.
platform::ObjectRef itemOf(const platform::ObjectRef& collection, std::int64_t index) {
    const Variant argument(static_cast<double>(index));
    return platform::callMethod(collection, "item", std::span<const Variant>(&argument, 1)).toObject();
}

platform::ObjectRef elementsOf(const platform::ObjectRef& document, const char* tag) {
    // A missing document, body or collection gives null at each step; the length of a null
    // collection reads as 0, so the walk adds nothing.
    platform::ObjectRef all = platform::getProperty(platform::getProperty(document, "body").toObject(), "all").toObject();
    return platform::callMethod(all, "tags", {Variant(tag)}).toObject();
}

std::optional<std::string> sourceOf(const platform::ObjectRef& element) {
    std::string source = platform::getProperty(element, "src").toText();
    // The walk stores this as an entry too, so a picture without a source keeps its number and
    // later ones do not shift.
    if (source.empty()) return std::nullopt;
    return common::utf8ToCp936(std::move(source));
}
}  // namespace

std::optional<std::string> PageReader::GetPictureAddress(platform::WindowHandle window, int n) {
    BindPage(window);
    // Checked before the cast, which would turn -1 into a huge count; the bind above has taken
    // place by then.
    if (n < 1) return std::nullopt;
    PictureAddressList list = CollectPictureAddresses(static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) > list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(n) - 1];
}

bool PageReader::BindPage(platform::WindowHandle window) {
    if (!platform::isWindow(window)) return false;
    platform::WindowHandle target = isServerWindow(window) ? window : SearchServerWindow(window);
    if (target == 0) return document_ != nullptr;
    // From here the old document is gone even if the new one comes back null; the returns above
    // keep it.
    document_.reset();
    document_ = documentOf(target);
    return document_ != nullptr;
}

PictureAddressList PageReader::CollectPictureAddresses(std::size_t upTo) const {
    PictureAddressList list;
    if (upTo == 0) return list;
    {
        platform::ObjectRef inputs = elementsOf(document_, "input");
        std::int64_t n = platform::getProperty(inputs, "length").toInteger();
        for (std::int64_t i = 0; i < n && list.size() < upTo; ++i) {
            platform::ObjectRef input = itemOf(inputs, i);
            std::string type = common::utf8ToCp936(platform::getProperty(input, "type").toText());
            if (common::occursIn(kTypeList, type)) list.push_back(sourceOf(input));
        }
    }
    platform::ObjectRef images = elementsOf(document_, "img");
    std::int64_t m = platform::getProperty(images, "length").toInteger();
    for (std::int64_t i = 0; i < m && list.size() < upTo; ++i)
        list.push_back(sourceOf(itemOf(images, i)));
    return list;
}

platform::WindowHandle PageReader::SearchServerWindow(platform::WindowHandle parent) {
    return firstServerWindow(parent, kSearch);
}

}  // namespace picsearch
