#pragma once
// A page's picture element copied as the capture copies it, and the picture the clipboard then
// holds: the page tests of both engines check the two together.
#include <cstdint>
#include <optional>

#include "common/picture.h"
#include "platform/automation.h"
#include "platform/clipboard.h"
#include "tests/pages/document_access.h"

namespace documentaccess {

// Copies the element through a control range of the document's body, as the capture does;
// returns what execCommand answered.
inline std::int64_t copyElement(const ObjectRef& document, const ObjectRef& element) {
    ObjectRef range = object(callMethod(object(getProperty(document, "body")), "createControlRange"));
    callMethod(range, "add", {Variant(element)});
    return callMethod(range, "execCommand", {"Copy"}).toInteger();
}

// The picture on the clipboard; nothing when the clipboard cannot be opened or holds none.
inline std::optional<common::Picture> pictureOnClipboard() {
    if (!platform::openClipboard(0)) return std::nullopt;
    auto picture = platform::clipboardPicture();
    platform::closeClipboard();
    return picture;
}

}  // namespace documentaccess
