/*
 * Answers property and method requests by name from plain in-memory fields, so that code written
 * against a browser's document can run without a browser. A Page hands out its images or its body;
 * the body gives the list of elements and control ranges; a range collects elements, and its copy
 * puts a picture on the platform clipboard. A name that is not handled yields an empty Variant.
 * Read counts, edit history and the last range stay on the objects for tests to inspect.
 */
#include "tests/picsearch/fake_page.h"

#include "platform/clipboard.h"

namespace fakepage {
namespace {
// Made anew for each request of "body" and holding a plain pointer, so the Page must outlive any
// body handed out.
struct Body : platform::AutomationObject {
    Page* page;
    explicit Body(Page* p) : page(p) {}
    platform::Variant get(std::string_view name) override {
        if (name != "all") return {};
        auto all = std::make_shared<Collection>();
        // A snapshot: elements added to the page later do not appear in a list already given out,
        // though the elements themselves are shared.
        all->elements = page->elements;
        return platform::Variant(platform::ObjectRef(all));
    }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view name, std::span<const platform::Variant>) override {
        if (name != "createControlRange" || !page->hasControlRange) return {};
        page->lastRange = std::make_shared<ControlRange>();
        // The flag is copied when the range is made, so a test must set the page's own flag before
        // the range is requested.
        page->lastRange->copies = page->copies;
        return platform::Variant(platform::ObjectRef(page->lastRange));
    }
};
}  // namespace

platform::Variant Element::get(std::string_view name) {
    if (name == "src") {
        ++srcReads;
        return src;
    }
    if (name == "type") return type;
    if (name == "contentEditable") return contentEditable;
    if (name == "tagName") return tag;
    return {};
}

bool Element::put(std::string_view name, const platform::Variant& value) {
    if (name != "contentEditable") return false;
    contentEditable = value.toText();
    editableHistory.push_back(contentEditable);
    return true;
}

platform::Variant Collection::get(std::string_view name) {
    if (name == "length") return static_cast<std::int64_t>(elements.size());
    return {};
}

platform::Variant Collection::call(std::string_view name, std::span<const platform::Variant> args) {
    if (name == "item" && args.size() == 1) {
        std::int64_t i = args[0].toInteger();
        // The index counts from zero: with three elements, 2 is the last and 3 gives an empty
        // Variant.
        if (i < 0 || i >= static_cast<std::int64_t>(elements.size())) return {};
        return platform::Variant(platform::ObjectRef(elements[static_cast<std::size_t>(i)]));
    }
    if (name == "tags" && args.size() == 1) {
        auto subset = std::make_shared<Collection>();
        for (const ElementRef& e : elements)
            if (e->tag == args[0].toText()) subset->elements.push_back(e);
        return platform::Variant(platform::ObjectRef(subset));
    }
    return {};
}

platform::Variant ControlRange::call(std::string_view name, std::span<const platform::Variant> args) {
    if (name == "add" && args.size() == 1) {
        if (auto e = std::dynamic_pointer_cast<Element>(args[0].toObject())) added.push_back(e);
        return {};
    }
    // An empty range or a cleared flag falls through to the empty result and never opens the
    // clipboard.
    if (name == "execCommand" && args.size() == 1 && args[0].toText() == "Copy" && copies && !added.empty()) {
        if (platform::openClipboard(0)) {
            platform::emptyClipboard();
            platform::setClipboardPicture(added.back()->picture);
            platform::closeClipboard();
        }
        return platform::Variant(1);
    }
    return {};
}

ElementRef Page::add(std::string tag, std::string src, std::string type) {
    auto e = std::make_shared<Element>();
    e->tag = std::move(tag);
    e->src = std::move(src);
    e->type = std::move(type);
    // Numbered before the push, so the first element gets picture 1 and no two elements of a page
    // that only grows share one.
    e->picture = pictureNumber(static_cast<int>(elements.size()) + 1);
    elements.push_back(e);
    return e;
}

platform::Variant Page::get(std::string_view name) {
    if (name == "body") return hasBody ? platform::Variant(platform::ObjectRef(std::make_shared<Body>(this))) : platform::Variant();
    if (name == "location") return location;
    if (name == "images") {
        auto images = std::make_shared<Collection>();
        for (const ElementRef& e : elements)
            if (e->tag == "img") images->elements.push_back(e);
        return platform::Variant(platform::ObjectRef(images));
    }
    return {};
}

common::Picture pictureNumber(int n) {
    // Size and first pixel both depend on n: 40 gives a picture 41 by 2 whose first pixel is
    // 0x285078.
    common::Picture p(n + 1, 2);
    p.setPixel(0, 0, static_cast<common::Colour>(n * 0x010203));
    return p;
}

}  // namespace fakepage
