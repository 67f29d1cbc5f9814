#include "page/page_model.h"

#include "page/nesting_cap.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <map>

#include "page/address_resolution.h"

namespace platform::page {
namespace {

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The input types a browser knows; any other type attribute reads as "text".
constexpr std::array<std::string_view, 22> kInputTypes = {
    "hidden", "text", "search", "tel", "url", "email", "password", "date", "month", "week", "time",
    "datetime-local", "number", "range", "color", "checkbox", "radio", "file", "submit", "image",
    "reset", "button"};

std::string elementName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        if (element.tag_namespace == GUMBO_NAMESPACE_SVG && element.original_tag.length > 0) {
            GumboStringPiece piece = element.original_tag;
            gumbo_tag_from_original_text(&piece);
            if (const char* svgName = gumbo_normalize_svg_tagname(&piece)) return svgName;
        }
        return gumbo_normalized_tagname(element.tag);
    }
    if (element.original_tag.length == 0 || !element.original_tag.data) return {};
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data, piece.length);
    return element.tag_namespace == GUMBO_NAMESPACE_HTML ? lowerAscii(name) : name;
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// Copies gumbo's tree into model->nodes in document order, with an explicit stack.
void copyTree(const GumboNode* root, PageModel& model) {
    std::vector<std::pair<const GumboNode*, std::uint32_t>> stack{{root, kNoNode}};
    while (!stack.empty()) {
        auto [node, parent] = stack.back();
        stack.pop_back();
        PageNode copy;
        copy.parent = parent;
        const GumboVector* children = nullptr;
        switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& element = node->v.element;
            copy.htmlNamespace = element.tag_namespace == GUMBO_NAMESPACE_HTML;
            copy.tag = elementName(element);
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
                copy.attributes.emplace_back(lowerAscii(attribute->name), attribute->value);
            }
            // A template's contents are not part of the document.
            if (node->type == GUMBO_NODE_ELEMENT) children = &element.children;
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            copy.isElement = false;
            copy.text = node->v.text.text ? node->v.text.text : "";
            break;
        default:
            continue;
        }
        auto index = static_cast<std::uint32_t>(model.nodes.size());
        if (copy.isElement) {
            copy.rank = static_cast<std::uint32_t>(model.elements.size());
            model.elements.push_back(index);
        }
        model.nodes.push_back(std::move(copy));
        if (children)
            for (unsigned i = children->length; i-- > 0;)
                stack.emplace_back(static_cast<const GumboNode*>(children->data[i]), index);
    }
}

// Fills in each node's end and each element's rankEnd (children come after their parent).
void measureSubtrees(PageModel& model) {
    auto count = static_cast<std::uint32_t>(model.nodes.size());
    for (std::uint32_t i = 0; i < count; ++i) model.nodes[i].end = i + 1;
    for (std::uint32_t i = count; i-- > 0;) {
        std::uint32_t parent = model.nodes[i].parent;
        if (parent != kNoNode) model.nodes[parent].end = std::max(model.nodes[parent].end, model.nodes[i].end);
    }
    for (std::uint32_t index : model.elements) {
        PageNode& node = model.nodes[index];
        auto after = std::lower_bound(model.elements.begin(), model.elements.end(), node.end);
        node.rankEnd = static_cast<std::uint32_t>(after - model.elements.begin());
    }
}

void findBodyAndBase(PageModel& model) {
    model.baseAddress = model.location;
    bool baseFound = false;
    for (std::uint32_t index : model.elements) {
        const PageNode& node = model.nodes[index];
        if (!node.htmlNamespace) continue;
        if (model.body == kNoNode && (node.tag == "body" || node.tag == "frameset") && node.parent != kNoNode &&
            model.nodes[node.parent].parent == kNoNode)
            model.body = index;
        if (!baseFound && node.tag == "base") {
            if (const std::string* href = node.attribute("href")) {
                baseFound = true;
                if (auto resolved = resolveAddress(model.location, *href)) model.baseAddress = *resolved;
            }
        }
    }
}

// Resolves every src once and gives each picture element the slot of its address (web and data:
// addresses); one address on several elements is loaded once.
// With sourcesGiven, each element's source is the address its browser resolved, kept as it is.
void resolveSources(PageModel& model, bool sourcesGiven) {
    std::map<std::string, int> slots;
    for (std::uint32_t index : model.elements) {
        PageNode& node = model.nodes[index];
        const std::string* src = node.attribute("src");
        if (!src) continue;
        std::optional<std::string> resolved;
        if (sourcesGiven) {
            if (!node.source.empty()) resolved = node.source;
        } else {
            resolved = resolveAddress(model.baseAddress, *src);
            node.source = resolved ? *resolved : *src;
        }
        if (!model.isPictureElement(index) || !resolved || !(isWebAddress(*resolved) || isDataAddress(*resolved)))
            continue;
        // An empty src names no picture, although it reads as the page's own address.
        if (src->find_first_not_of(" \t\n\f\r") == std::string::npos) continue;
        std::string address = *resolved;
        if (std::size_t hash = address.find('#'); hash != std::string::npos) address.resize(hash);
        auto [it, added] = slots.emplace(address, static_cast<int>(model.pictureAddresses.size()));
        if (added) model.pictureAddresses.push_back(address);
        node.picture = it->second;
    }
    model.pictures.assign(model.pictureAddresses.size(), nullptr);
}

}  // namespace

const std::string* PageNode::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes)
        if (equalsIgnoringCase(key, name)) return &value;
    return nullptr;
}

void PageNode::setAttribute(std::string_view name, std::string value) {
    for (auto& [key, old] : attributes)
        if (equalsIgnoringCase(key, name)) {
            old = std::move(value);
            return;
        }
    attributes.emplace_back(lowerAscii(name), std::move(value));
}

void PageNode::removeAttribute(std::string_view name) {
    std::erase_if(attributes, [&](const auto& a) { return equalsIgnoringCase(a.first, name); });
}

std::string PageModel::type(std::uint32_t element) const {
    const PageNode& node = nodes[element];
    const std::string* attribute = node.attribute("type");
    if (node.htmlNamespace && node.tag == "input") {
        if (attribute) {
            std::string lowered = lowerAscii(*attribute);
            for (std::string_view known : kInputTypes)
                if (lowered == known) return lowered;
        }
        return "text";
    }
    return attribute ? *attribute : std::string();
}

bool PageModel::isPictureElement(std::uint32_t element) const {
    const PageNode& node = nodes[element];
    if (!node.isElement || !node.htmlNamespace) return false;
    return node.tag == "img" || (node.tag == "input" && type(element) == "image");
}

std::shared_ptr<PageModel> buildPageModel(std::string_view html, const std::string& location) {
    auto model = std::make_shared<PageModel>();
    model->location = location;
    // Parse errors are not kept: each would hold a copy of the open elements, which on a
    // deeply nested page grows with the square of its depth.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    std::optional<std::string> capped = capNesting(html);
    if (capped) html = *capped;
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(gumbo_parse_with_options(&options, html.data(), html.size()));
    if (output && output->root) copyTree(output->root, *model);
    measureSubtrees(*model);
    findBodyAndBase(*model);
    resolveSources(*model, false);
    return model;
}

std::shared_ptr<PageModel> pageModelFromNodes(std::vector<PageNode> nodes, const std::string& location) {
    auto model = std::make_shared<PageModel>();
    model->location = location;
    model->nodes = std::move(nodes);
    for (std::uint32_t i = 0; i < model->nodes.size(); ++i) {
        PageNode& node = model->nodes[i];
        // A parent comes before its children; anything else is no tree and is cut loose.
        if (node.parent != kNoNode && node.parent >= i) node.parent = kNoNode;
        if (node.parent != kNoNode && !model->nodes[node.parent].isElement) node.parent = kNoNode;
        if (!node.isElement) continue;
        node.rank = static_cast<std::uint32_t>(model->elements.size());
        model->elements.push_back(i);
    }
    measureSubtrees(*model);
    findBodyAndBase(*model);
    resolveSources(*model, true);
    return model;
}

std::shared_ptr<PageModel> emptyPageModel(const std::string& location, PageOutcome outcome) {
    auto model = buildPageModel({}, location);
    model->outcome = outcome;
    return model;
}

}  // namespace platform::page
