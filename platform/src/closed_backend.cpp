// What the layer answers while no desktop is open (written down in platform/errors.h).
#include "platform/errors.h"
#include "src/internal.h"

namespace platform {
namespace {

[[noreturn]] void noDesktopForInput() { throw PlatformError("no desktop is open for mouse input"); }

const BackendTable table{
    .kind = BackendKind::Closed,
    .open = [] {},
    .close = [] {},
    .findChildWindow = [](WindowHandle, WindowHandle) -> WindowHandle { return 0; },
    .isWindow = [](WindowHandle) { return false; },
    .windowClassName = [](WindowHandle) { return std::string(); },
    .windowTitle = [](WindowHandle) { return std::string(); },
    .setWindowTitle = [](WindowHandle, std::string_view) { return false; },
    .windowProcessId = [](WindowHandle) -> std::uint32_t { return 0; },
    .windowFromPoint = [](Point) -> WindowHandle { return 0; },
    .windowClassOrAncestors = [](WindowHandle) { return std::string(); },
    .adoptToolkitWindow = [](std::uintptr_t, std::string_view, std::string_view) -> WindowHandle { return 0; },
    .setWindowClassName = [](WindowHandle, std::string_view) { return false; },
    .createHiddenWindow = [](WindowHandle, std::string_view, std::string_view) -> WindowHandle { return 0; },
    .destroyHiddenWindow = [](WindowHandle) {},
    .windowRect = [](WindowHandle) { return std::optional<Rect>(); },
    .windowInsideRect = [](WindowHandle) { return std::optional<Rect>(); },
    .declareClientArea = [](WindowHandle, WindowHandle) { return false; },
    .clientAreaOf = [](WindowHandle) -> WindowHandle { return 0; },
    .setParentWindow = [](WindowHandle, WindowHandle) { return false; },
    .parentWindow = [](WindowHandle) -> WindowHandle { return 0; },
    .moveWindow = [](WindowHandle, int, int, int, int) { return false; },
    .desktopWindow = []() -> WindowHandle { return 0; },
    .watchWindowDestruction = [](WindowHandle, WindowGoneHandler) { return 0; },
    .stopWatchingWindow = [](int) {},
    .cursorPosition = []() -> Point { noDesktopForInput(); },
    .setCursorPosition = [](Point) { noDesktopForInput(); },
    .pressLeftButton = [] { noDesktopForInput(); },
    .releaseLeftButton = [] { noDesktopForInput(); },
    .leftButtonHeld = [] { return false; },
    .releaseHeldButtonForExit = [] {},
    .holdBackPresses = [](bool) {},
    .waitMilliseconds = [](int) { noDesktopForInput(); },
    .setWindowTopmost = [](WindowHandle, bool) { return false; },
    .windowTopmost = [](WindowHandle) { return false; },
    .screenSize = [] { return ScreenSize{}; },
    .captureScreen = []() -> common::Picture { throw ScreenCaptureError(ScreenCaptureFailure::NoDesktop, "no desktop is open for a screen capture"); },
    .readWindowPixels = [](WindowHandle, int, int, int, int, common::Picture&) { return false; },
    .displaySession = [] { return DesktopSession{.screenReadable = false}; },
    .windowUnderPointer = []() -> WindowHandle { return 0; },
    .registerHotKey = [](WindowHandle, int, std::uint32_t, std::uint32_t) { return false; },
    .unregisterHotKey = [](WindowHandle, int) { return false; },
    .hotKeyHasKey = [](std::uint32_t) { return false; },
    .claimInstance = [](std::string_view, InstanceMessageHandler) { return false; },
    .releaseInstance = [](std::string_view) {},
    .sendToInstance = [](std::string_view, const InstanceMessage&, int) { return InstanceAnswer::NoneRunning; },
    .beginClipboardSession = [] { return false; },
    .endClipboardSession = [] {},
    .emptyClipboard = [] { return false; },
    .clipboardHasText = [] { return false; },
    .clipboardHasPicture = [] { return false; },
    .clipboardText = [] { return std::optional<std::string>(); },
    .clipboardPicture = [] { return std::optional<common::Picture>(); },
    .setClipboardText = [](std::string_view) { return false; },
    .setClipboardPicture = [](const common::Picture&) { return false; },
    .startProgram = [](std::string_view) { return false; },
    .openWithDesktopHandler = [](std::string_view, std::function<void(bool)> answered) {
        if (answered) answered(false);
        return false;
    },
    .endProcess = [](std::uint32_t) { return false; },
    .processExecutable = [](std::uint32_t) { return std::string(); },
    .processUserId = [](std::uint32_t) { return std::optional<std::uint32_t>(); },
    .eventSourceFd = [] { return -1; },
    .dispatchEvents = [] {},
    .eventsMayBePending = [] { return false; },
    .wakeWindowThread = [] {},
};

}  // namespace

const BackendTable& closedBackendTable() { return table; }

}  // namespace platform
