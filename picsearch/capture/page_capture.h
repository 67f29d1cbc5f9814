#pragma once
// The page picture capture: one picture of the page that a browser window of this process
// shows, copied out through the page's document and the clipboard, as BMP file bytes. What the
// clipboard held before (text, else a bitmap) is put back afterwards.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/automation.h"
#include "platform/types.h"

namespace picsearch {

using Bytes = std::vector<std::uint8_t>;

// The first descendant of parent of class "Internet Explorer_Server", depth first in the
// desktop's child order; 0 when there is none.
platform::WindowHandle FindBrowserServerWindow(platform::WindowHandle parent);

// The document of the page that window (or its first "Internet Explorer_Server" descendant)
// renders; null when none answers the "WM_HTML_GETOBJECT" request within 1000 ms.
platform::ObjectRef GetPageDocument(platform::WindowHandle window);

// Each holder of a capture (the console, the library) keeps its own clipboard owner window.
class PageCapture {
public:
    // The picture of the first page image whose src contains address (code page 936, the
    // occurrence rule), as BMP bytes; empty when nothing was captured.
    Bytes CapturePagePicture(platform::WindowHandle browserWindow, std::string_view address);

    // The clipboard's bitmap as BMP bytes; empty when it holds none.
    Bytes ReadClipboardPicture();
    // Replaces the clipboard's content with the picture of the BMP bytes.
    void PutPictureOnClipboard(const Bytes& bytes);

    // The window every clipboard open of the capture names; set at each image scan.
    platform::WindowHandle ClipboardOwnerWindow = 0;
};

}  // namespace picsearch
