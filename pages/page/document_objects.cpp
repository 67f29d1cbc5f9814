#include "page/document_objects.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/clipboard.h"

namespace platform::page {
namespace {

bool nameIs(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char a = name[i], b = expected[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An index as a collection's item reads it: a number (a real is truncated) or a numeric text.
std::optional<std::uint64_t> indexFrom(const Variant& value) {
    double number = 0;
    switch (value.kind()) {
    case Variant::Kind::Integer: number = static_cast<double>(value.toInteger()); break;
    case Variant::Kind::Real: number = value.toReal(); break;
    case Variant::Kind::Text: {
        std::string text = value.toText();
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
        break;
    }
    default: return std::nullopt;
    }
    if (!std::isfinite(number) || number < 0 || number >= 4294967296.0) return std::nullopt;
    return static_cast<std::uint64_t>(std::trunc(number));
}

struct Page {
    std::shared_ptr<PageModel> model;
    WindowHandle owner = 0;
};
using PageRef = std::shared_ptr<const Page>;

class ElementObject;
ObjectRef elementObject(const PageRef& page, std::uint32_t node);

// Elements of the page, in document order: a run of the page's elements, or a chosen list.
class CollectionObject : public AutomationObject {
public:
    CollectionObject(PageRef page, std::uint32_t firstRank, std::uint32_t endRank)
        : page_(std::move(page)), ranged_(true), first_(firstRank), end_(endRank) {}
    CollectionObject(PageRef page, std::vector<std::uint32_t> nodes)
        : page_(std::move(page)), ranged_(false), nodes_(std::move(nodes)) {}

    std::size_t size() const { return ranged_ ? end_ - first_ : nodes_.size(); }
    std::uint32_t node(std::size_t i) const {
        return ranged_ ? page_->model->elements[first_ + i] : nodes_[i];
    }

    Variant get(std::string_view name) override {
        if (nameIs(name, "length")) return static_cast<std::int64_t>(size());
        return {};
    }
    bool put(std::string_view, const Variant&) override { return false; }
    Variant call(std::string_view name, std::span<const Variant> args) override {
        if (nameIs(name, "item")) {
            if (args.empty()) return {};
            auto index = indexFrom(args[0]);
            if (!index || *index >= size()) return {};
            return elementObject(page_, node(*index));
        }
        if (nameIs(name, "tags")) {
            if (args.empty()) return {};
            std::string wanted = args[0].toText();
            std::vector<std::uint32_t> picked;
            for (std::size_t i = 0, n = size(); i < n; ++i) {
                std::uint32_t index = node(i);
                if (nameIs(page_->model->nodes[index].tag, wanted)) picked.push_back(index);
            }
            return ObjectRef(std::make_shared<CollectionObject>(page_, std::move(picked)));
        }
        return {};
    }

private:
    PageRef page_;
    bool ranged_;
    std::uint32_t first_ = 0, end_ = 0;
    std::vector<std::uint32_t> nodes_;
};

class ElementObject : public AutomationObject {
public:
    ElementObject(PageRef page, std::uint32_t node) : page_(std::move(page)), node_(node) {}
    const PageRef& page() const { return page_; }
    std::uint32_t node() const { return node_; }

    Variant get(std::string_view name) override;
    bool put(std::string_view name, const Variant& value) override;
    Variant call(std::string_view name, std::span<const Variant> args) override;

private:
    const PageNode& self() const { return page_->model->nodes[node_]; }
    std::string contentEditable() const;
    std::string innerText() const;

    PageRef page_;
    std::uint32_t node_;
};

ObjectRef elementObject(const PageRef& page, std::uint32_t node) {
    return std::make_shared<ElementObject>(page, node);
}

// Picture elements chosen for a copy (img, input of type image).
class ControlRangeObject : public AutomationObject {
public:
    explicit ControlRangeObject(PageRef page) : page_(std::move(page)) {}

    Variant get(std::string_view name) override {
        if (nameIs(name, "length")) return static_cast<std::int64_t>(nodes_.size());
        return {};
    }
    bool put(std::string_view, const Variant&) override { return false; }
    Variant call(std::string_view name, std::span<const Variant> args) override {
        if (nameIs(name, "add")) {
            if (!args.empty()) add(args[0].toObject());
            return {};
        }
        if (nameIs(name, "item")) {
            if (args.empty()) return {};
            auto index = indexFrom(args[0]);
            if (!index || *index >= nodes_.size()) return {};
            return elementObject(page_, nodes_[*index]);
        }
        if (nameIs(name, "execCommand")) {
            if (args.empty()) return {};
            return std::int64_t(nameIs(args[0].toText(), "copy") && copy() ? 1 : 0);
        }
        return {};
    }

private:
    void add(const ObjectRef& object) {
        auto element = std::dynamic_pointer_cast<ElementObject>(object);
        // Only this page's picture elements can be in a control range.
        if (!element || element->page()->model != page_->model) return;
        if (!page_->model->isPictureElement(element->node())) return;
        nodes_.push_back(element->node());
    }

    // The first element's decoded picture onto the clipboard as a bitmap.
    bool copy() {
        if (nodes_.empty()) return false;
        const PageModel& model = *page_->model;
        int slot = model.nodes[nodes_.front()].picture;
        if (slot < 0 || static_cast<std::size_t>(slot) >= model.pictures.size() || !model.pictures[slot]) return false;
        if (!openClipboard(page_->owner)) return false;
        bool copied = emptyClipboard() && setClipboardPicture(*model.pictures[slot]);
        closeClipboard();
        return copied;
    }

    PageRef page_;
    std::vector<std::uint32_t> nodes_;
};

Variant ElementObject::get(std::string_view name) {
    const PageNode& node = self();
    if (nameIs(name, "tagName")) return node.htmlNamespace ? upperAscii(node.tag) : node.tag;
    if (nameIs(name, "src")) return node.source;
    if (nameIs(name, "type")) return page_->model->type(node_);
    if (nameIs(name, "contentEditable")) return contentEditable();
    if (nameIs(name, "all")) return ObjectRef(std::make_shared<CollectionObject>(page_, node.rank + 1, node.rankEnd));
    if (nameIs(name, "innerText")) return innerText();
    return {};
}

bool ElementObject::put(std::string_view name, const Variant& value) {
    if (!nameIs(name, "contentEditable")) return false;
    std::string text = lowerAscii(value.toText());
    PageNode& node = page_->model->nodes[node_];
    if (text == "true" || text == "false") {
        node.setAttribute("contenteditable", text);
        return true;
    }
    if (text == "inherit") {
        node.removeAttribute("contenteditable");
        return true;
    }
    return false;
}

Variant ElementObject::call(std::string_view name, std::span<const Variant> args) {
    if (nameIs(name, "getAttribute")) {
        if (args.empty()) return {};
        const std::string* value = self().attribute(args[0].toText());
        return value ? Variant(*value) : Variant();
    }
    if (nameIs(name, "createControlRange")) {
        if (node_ != page_->model->body) return {};
        return ObjectRef(std::make_shared<ControlRangeObject>(page_));
    }
    return {};
}

std::string ElementObject::contentEditable() const {
    const std::string* value = self().attribute("contenteditable");
    if (!value) return "inherit";
    std::string lowered = lowerAscii(*value);
    if (lowered.empty() || lowered == "true") return "true";
    if (lowered == "false" || lowered == "plaintext-only") return lowered;
    return "inherit";
}

std::string ElementObject::innerText() const {
    const auto& nodes = page_->model->nodes;
    std::string text;
    for (std::uint32_t i = node_ + 1; i < self().end;) {
        const PageNode& node = nodes[i];
        if (!node.isElement) {
            text += node.text;
        } else if (node.tag == "script" || node.tag == "style" || node.tag == "template") {
            i = node.end;
            continue;
        } else if (node.tag == "br") {
            text += '\n';
        }
        ++i;
    }
    return text;
}

class DocumentObject : public AutomationObject {
public:
    explicit DocumentObject(PageRef page) : page_(std::move(page)) {}

    Variant get(std::string_view name) override {
        const PageModel& model = *page_->model;
        if (nameIs(name, "body"))
            return model.body == kNoNode ? Variant() : Variant(elementObject(page_, model.body));
        if (nameIs(name, "all"))
            return ObjectRef(std::make_shared<CollectionObject>(page_, 0, static_cast<std::uint32_t>(model.elements.size())));
        if (nameIs(name, "images")) {
            std::vector<std::uint32_t> images;
            for (std::uint32_t index : model.elements)
                if (model.nodes[index].htmlNamespace && model.nodes[index].tag == "img") images.push_back(index);
            return ObjectRef(std::make_shared<CollectionObject>(page_, std::move(images)));
        }
        if (nameIs(name, "location")) return model.location;
        return {};
    }
    bool put(std::string_view, const Variant&) override { return false; }
    Variant call(std::string_view, std::span<const Variant>) override { return {}; }

private:
    PageRef page_;
};

}  // namespace

ObjectRef makeDocumentObject(std::shared_ptr<PageModel> model, WindowHandle owner) {
    auto page = std::make_shared<const Page>(Page{std::move(model), owner});
    return std::make_shared<DocumentObject>(std::move(page));
}

}  // namespace platform::page
