// What the layer answers while no desktop is open (written down in platform/errors.h).
#include "platform/errors.h"
#include "src/internal.h"

namespace platform::closed {
PLATFORM_DECLARE_BACKEND_ENTRIES()

namespace {
[[noreturn]] void noDesktopForInput() { throw PlatformError("no desktop is open for mouse input"); }
}  // namespace

void openBackendState() {}
void closeBackendState() {}
WindowHandle findChildWindow(WindowHandle, WindowHandle) { return 0; }
bool isWindow(WindowHandle) { return false; }
std::string windowClassName(WindowHandle) { return {}; }
std::string windowTitle(WindowHandle) { return {}; }
bool setWindowTitle(WindowHandle, std::string_view) { return false; }
std::uint32_t windowProcessId(WindowHandle) { return 0; }
WindowHandle windowFromPoint(Point) { return 0; }
std::string windowClassOrAncestors(WindowHandle) { return {}; }
WindowHandle adoptToolkitWindow(std::uintptr_t, std::string_view, std::string_view) { return 0; }
bool setWindowClassName(WindowHandle, std::string_view) { return false; }
WindowHandle createHiddenWindow(WindowHandle, std::string_view, std::string_view) { return 0; }
void destroyHiddenWindow(WindowHandle) {}
std::optional<Rect> windowRect(WindowHandle) { return {}; }
std::optional<Rect> windowInsideRect(WindowHandle) { return {}; }
bool declareClientArea(WindowHandle, WindowHandle) { return false; }
WindowHandle clientAreaOf(WindowHandle) { return 0; }
bool setParentWindow(WindowHandle, WindowHandle) { return false; }
WindowHandle parentWindow(WindowHandle) { return 0; }
bool moveWindow(WindowHandle, int, int, int, int) { return false; }
WindowHandle desktopWindow() { return 0; }
int watchWindowDestruction(WindowHandle, WindowGoneHandler) { return 0; }
void stopWatchingWindow(int) {}
Point cursorPosition() { noDesktopForInput(); }
void setCursorPosition(Point) { noDesktopForInput(); }
void pressLeftButton() { noDesktopForInput(); }
void releaseLeftButton() { noDesktopForInput(); }
bool leftButtonHeld() { return false; }
void releaseHeldButtonForExit() {}
void holdBackPresses(bool) {}
void waitMilliseconds(int) { noDesktopForInput(); }
WindowHandle windowUnderPointer() { return 0; }
bool setWindowTopmost(WindowHandle, bool) { return false; }
bool windowTopmost(WindowHandle) { return false; }
ScreenSize screenSize() { return {}; }
common::Picture captureScreen() {
    throw ScreenCaptureError(ScreenCaptureFailure::NoDesktop, "no desktop is open for a screen capture");
}
bool readWindowPixels(WindowHandle, int, int, int, int, common::Picture&) { return false; }
DesktopSession displaySession() { return DesktopSession{.screenReadable = false}; }
bool registerHotKey(WindowHandle, int, std::uint32_t, std::uint32_t) { return false; }
bool unregisterHotKey(WindowHandle, int) { return false; }
bool hotKeyHasKey(std::uint32_t) { return false; }
bool claimInstance(std::string_view, InstanceMessageHandler) { return false; }
void releaseInstance(std::string_view) {}
InstanceAnswer sendToInstance(std::string_view, const InstanceMessage&, int) { return InstanceAnswer::NoneRunning; }
bool beginClipboardSession() { return false; }
void endClipboardSession() {}
bool emptyClipboard() { return false; }
bool clipboardHasText() { return false; }
bool clipboardHasPicture() { return false; }
std::optional<std::string> clipboardText() { return {}; }
std::optional<common::Picture> clipboardPicture() { return {}; }
bool setClipboardText(std::string_view) { return false; }
bool setClipboardPicture(const common::Picture&) { return false; }
bool startProgram(std::string_view) { return false; }
bool openWithDesktopHandler(std::string_view, std::function<void(bool)> answered) {
    if (answered) answered(false);
    return false;
}
bool endProcess(std::uint32_t) { return false; }
std::string processExecutable(std::uint32_t) { return {}; }
std::optional<std::uint32_t> processUserId(std::uint32_t) { return {}; }
int eventSourceFd() { return -1; }
void dispatchEvents() {}
bool eventsMayBePending() { return false; }
void wakeWindowThread() {}

namespace {
const BackendTable table = PLATFORM_BACKEND_TABLE(BackendKind::Closed);
}  // namespace
}  // namespace platform::closed

namespace platform {
const BackendTable& closedBackendTable() { return closed::table; }
}  // namespace platform
