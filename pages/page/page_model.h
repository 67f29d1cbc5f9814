#pragma once
// A parsed page as the document objects read it: its nodes in document order, each element with
// the range of its descendants, the resolved picture addresses and their decoded pictures.
// Built on a worker; once handed to the window thread it is read and changed only there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/picture.h"
#include "pages/page_outcome.h"

namespace platform::page {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

struct PageNode {
    bool isElement = true;
    bool htmlNamespace = true;
    std::string tag;   // elements: the local name, lower-case for HTML elements
    std::string text;  // text nodes: their text
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower-case, in source order
    std::uint32_t parent = kNoNode;
    std::uint32_t end = 0;  // one past the last descendant: descendants are (index, end)
    // Elements: their place among the page's elements, and one past their last descendant
    // element there: their descendant elements are elements[rank + 1 .. rankEnd).
    std::uint32_t rank = 0;
    std::uint32_t rankEnd = 0;
    std::string source;  // elements: `src`, resolved once when the page is built
    // Pictures (img, input of type image): the decoded picture's slot in PageModel::pictures.
    int picture = -1;

    const std::string* attribute(std::string_view name) const;  // name compared case-insensitively
    void setAttribute(std::string_view name, std::string value);
    void removeAttribute(std::string_view name);
};

struct PageModel {
    std::string location;  // the page's address
    PageOutcome outcome = PageOutcome::Shown;  // how its load ended
    std::string baseAddress;  // what relative addresses resolve against (<base href> honoured)
    std::vector<PageNode> nodes;  // document order
    std::vector<std::uint32_t> elements;  // the element nodes' indices, in document order
    std::uint32_t body = kNoNode;
    // The distinct picture addresses to load and, in the same order, what they decoded to.
    std::vector<std::string> pictureAddresses;
    std::vector<std::shared_ptr<const common::Picture>> pictures;

    // The element's `type` as a browser reports it.
    std::string type(std::uint32_t element) const;
    bool isPictureElement(std::uint32_t element) const;
};

// Parses html as an HTML5 page at location. Never recurses per nesting level.
std::shared_ptr<PageModel> buildPageModel(std::string_view html, const std::string& location);

// A page taken from a browser's live document: nodes in document order, each with its parent's
// index (kNoNode for the root), tag, attributes and text filled in, and `source` holding the
// address the browser resolved for an element's src (empty when it has none). The rest is
// worked out as for a parsed page.
std::shared_ptr<PageModel> pageModelFromNodes(std::vector<PageNode> nodes, const std::string& location);

// A page without elements other than the bare html, head and body, at location; outcome says
// why it is empty (a page that could not be loaded is Failed).
std::shared_ptr<PageModel> emptyPageModel(const std::string& location, PageOutcome outcome = PageOutcome::Failed);

}  // namespace platform::page
