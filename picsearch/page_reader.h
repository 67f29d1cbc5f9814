#pragma once
// Reads the picture addresses of the page that a browser window of the caller shows: binds to
// the page's document and walks it anew on every call.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/types.h"

namespace picsearch {

// One entry per picture element: its source address in code page 936, or nothing when the
// source reads as empty.
using PictureAddressList = std::vector<std::optional<std::string>>;

class PageReader {
public:
    // The address of picture n (from 1) of the page below window; nothing when that entry has
    // no address or the page has fewer pictures. A failed bind reads the last bound document.
    std::optional<std::string> GetPictureAddress(platform::WindowHandle window, int n);

    // True when a document is held afterwards; a bind that fails before asking keeps the
    // document of the last successful one.
    bool BindPage(platform::WindowHandle window);

    // The image inputs first, then every img, each group in document order; duplicates kept.
    // The walk stops once the list holds upTo entries, so that asking for picture N reads no
    // element after it.
    PictureAddressList CollectPictureAddresses(std::size_t upTo = SIZE_MAX) const;

    // The first "Internet Explorer_Server" below parent, depth first; lets pending window events
    // run after each sibling it passes and stops at a handle that is negative as 32 bits.
    static platform::WindowHandle SearchServerWindow(platform::WindowHandle parent);

    const platform::ObjectRef& document() const { return document_; }

private:
    platform::ObjectRef document_;
};

}  // namespace picsearch
