#pragma once
// Text lines as Chromium draws them: a page of many question lines, each in an HTML element of
// one font family and pixel size, black on the question field's #fef89a, shown in Chromium on the
// current DISPLAY and cut out of a screenshot, one picture per line. The layer's X11 backend
// must be open on that display (the screenshot is the layer's), and no other window may cover
// the browser. For the recognition tests and the question OCR benchmark.
#include <memory>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/non_copyable.h"

namespace testsupport {

class HttpServer;
class BrowserWindow;

struct BrowserTextStyle {
    std::string family;  // CSS font-family, one family name
    int pixelSize = 16;  // CSS px
};

inline constexpr common::Colour kQuestionFieldColour = 0x9AF8FE;  // #fef89a

class BrowserTextLines : common::NonCopyable {
public:
    // Starts Chromium over the whole screen (screenWidth x screenHeight from the top left).
    // Throws std::runtime_error when it cannot.
    BrowserTextLines(int screenWidth, int screenHeight);
    ~BrowserTextLines();

    // Each line (UTF-8) in its own element, lineWidth x lineHeight CSS px with the text 3 px from
    // its left edge and centred in its height, the pictures of the elements in the same order.
    // Lines that do not fit on one screen are shown in further pages. Throws std::runtime_error
    // when the page does not show them.
    std::vector<common::Picture> show(const BrowserTextStyle& style, const std::vector<std::string>& lines,
                                      int lineWidth, int lineHeight);

private:
    std::vector<common::Picture> showPage(const BrowserTextStyle& style, const std::vector<std::string>& lines,
                                          int lineWidth, int lineHeight, int columns);

    int screenWidth_, screenHeight_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<BrowserWindow> browser_;
    int batch_ = 0;
};

}  // namespace testsupport
