#include "picsearch/capture/page_capture.h"

#include <optional>
#include <string>

#include "common/bmp.h"
#include "common/text936.h"
#include "picsearch/capture/browser_windows.h"
#include "platform/clipboard.h"

namespace picsearch {
namespace {
using platform::Variant;
using platform::WindowHandle;

// What the clipboard held before the copy: a text, or else a picture as BMP bytes; and whether
// it held a picture at all.
struct SavedClipboard {
    std::string text;
    Bytes picture;
    bool heldPicture = false;
};

SavedClipboard saveClipboard(WindowHandle owner) {
    SavedClipboard saved;
    if (!platform::openClipboard(owner)) return saved;
    saved.heldPicture = platform::clipboardHasPicture();
    if (std::optional<std::string> text = platform::clipboardText()) {
        saved.text = *text;
    } else if (std::optional<common::Picture> picture = platform::clipboardPicture()) {
        try {
            saved.picture = common::writeBmp(*picture);
        } catch (...) {
        }
    }
    platform::closeClipboard();
    return saved;
}

void emptyClipboard(WindowHandle owner) {
    if (!platform::openClipboard(owner)) return;
    platform::emptyClipboard();
    platform::closeClipboard();
}

void putTextOnClipboard(WindowHandle owner, const std::string& text) {
    if (!platform::openClipboard(owner)) return;
    platform::emptyClipboard();
    platform::setClipboardText(text);
    platform::closeClipboard();
}
}  // namespace

WindowHandle FindBrowserServerWindow(WindowHandle parent) { return firstServerWindow(parent, {}); }

platform::ObjectRef GetPageDocument(WindowHandle window) {
    WindowHandle target = isServerWindow(window) ? window : FindBrowserServerWindow(window);
    return target == 0 ? nullptr : documentOf(target);
}

Bytes PageCapture::CapturePagePicture(WindowHandle browserWindow, std::string_view address) {
    platform::ObjectRef document = GetPageDocument(browserWindow);
    if (!document) return {};
    platform::ObjectRef range =
        platform::callMethod(platform::getProperty(document, "body").toObject(), "createControlRange").toObject();
    platform::ObjectRef images = platform::getProperty(document, "images").toObject();
    double length = platform::getProperty(images, "length").toReal();
    if (length - 1 < -0.0000001 || !range) return {};

    // Pages that cannot select their pictures answer "undefined" here.
    platform::ObjectRef first = platform::callMethod(images, "item", {Variant(0)}).toObject();
    if (platform::getProperty(first, "contentEditable").toText() == "undefined") return {};

    ClipboardOwnerWindow = browserWindow;
    std::int64_t count = platform::getProperty(images, "length").toInteger();
    for (std::int64_t i = 0; i < count; ++i) {
        platform::ObjectRef image = platform::callMethod(images, "item", {Variant(i)}).toObject();
        std::string source = common::utf8ToCp936(platform::getProperty(image, "src").toText());
        if (!common::occursIn(source, address)) continue;

        SavedClipboard saved = saveClipboard(ClipboardOwnerWindow);
        // A copy that puts nothing must not hand back the picture the clipboard held before as
        // this image's. Only a clipboard with a picture is emptied for that: other content
        // (a list of files, say), which could not be put back, survives a failed copy.
        if (saved.heldPicture) emptyClipboard(ClipboardOwnerWindow);
        platform::putProperty(image, "contentEditable", Variant("true"));
        platform::callMethod(range, "add", {Variant(image)});
        platform::callMethod(range, "execCommand", {Variant("Copy")});
        platform::putProperty(image, "contentEditable", Variant("false"));
        Bytes picture = ReadClipboardPicture();
        if (!saved.text.empty()) {
            putTextOnClipboard(ClipboardOwnerWindow, saved.text);
        } else if (!saved.picture.empty()) {
            PutPictureOnClipboard(saved.picture);
        }
        return picture;
    }
    return {};
}

Bytes PageCapture::ReadClipboardPicture() {
    Bytes bytes;
    if (!platform::openClipboard(ClipboardOwnerWindow)) return bytes;
    if (std::optional<common::Picture> picture = platform::clipboardPicture()) {
        try {
            bytes = common::writeBmp(*picture);
        } catch (...) {
            bytes.clear();
        }
    }
    platform::closeClipboard();
    return bytes;
}

void PageCapture::PutPictureOnClipboard(const Bytes& bytes) {
    common::Picture picture;
    try {
        picture = common::readBmp(bytes);
    } catch (...) {
        return;  // bytes that make no bitmap leave the clipboard as it is
    }
    if (!platform::openClipboard(ClipboardOwnerWindow)) return;
    platform::emptyClipboard();
    platform::setClipboardPicture(picture);
    platform::closeClipboard();
}

}  // namespace picsearch
