// fuzz_page: a page as the page control parses it, then walked the way the picture search and
// the capture walk it: all, tags, item, src, type, contentEditable, the control range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/document_objects.h"
#include "page/page_model.h"

using platform::callMethod;
using platform::getProperty;
using platform::ObjectRef;
using platform::Variant;

namespace {
void walk(const ObjectRef& collection, const ObjectRef& range) {
    std::int64_t n = getProperty(collection, "length").toInteger();
    for (std::int64_t i = 0; i < n && i < 2000; ++i) {
        ObjectRef element = callMethod(collection, "item", {static_cast<double>(i)}).toObject();
        if (!element) __builtin_trap();  // every index below length names an element
        getProperty(element, "tagName").toText();
        getProperty(element, "src").toText();
        getProperty(element, "type").toText();
        getProperty(element, "contentEditable").toText();
        platform::putProperty(element, "contentEditable", "true");
        callMethod(element, "getAttribute", {"src"});
        callMethod(range, "add", {Variant(element)});
    }
    if (!callMethod(collection, "item", {static_cast<double>(n)}).isEmpty()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is the page's address, the rest the page.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t newline = input.find('\n');
    std::string location = newline == std::string_view::npos ? "http://fuzz.test/dir/page.html"
                                                             : std::string(input.substr(0, newline));
    std::string_view html = newline == std::string_view::npos ? input : input.substr(newline + 1);

    auto model = platform::page::buildPageModel(html, location);
    ObjectRef document = platform::page::makeDocumentObject(model, 0);
    ObjectRef body = getProperty(document, "body").toObject();
    ObjectRef range = callMethod(body, "createControlRange").toObject();
    ObjectRef all = getProperty(body, "all").toObject();
    walk(getProperty(document, "all").toObject(), range);
    walk(callMethod(all, "tags", {"input"}).toObject(), range);
    walk(callMethod(all, "tags", {"IMG"}).toObject(), range);
    walk(getProperty(document, "images").toObject(), range);
    getProperty(body, "innerText").toText();
    getProperty(document, "location").toText();
    callMethod(range, "execCommand", {"Copy"});  // no pictures were loaded: copies nothing
    return 0;
}
