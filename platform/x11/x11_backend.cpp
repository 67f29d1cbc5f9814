// The x11 backend's table: the real desktop, on the layer's own X connection.
#include "posix/posix_processes.h"
#include "x11/x11_placement.h"
#include "src/internal.h"
#include "x11/x11_clipboard.h"
#include "x11/x11_connection.h"
#include "x11/x11_events.h"
#include "x11/x11_hotkeys.h"
#include "x11/x11_instance.h"
#include "x11/x11_input.h"
#include "x11/x11_screen.h"
#include "x11/x11_session.h"
#include "x11/x11_window_manager.h"
#include "x11/x11_windows.h"
#include "x11/x11_window_pixels.h"

namespace platform {
namespace {

const BackendTable table{
    .kind = BackendKind::X11,
    .open = x11::openBackendState,
    // What we own on the clipboard goes to the clipboard manager while the connection still serves it.
    .close =
        [] {
            x11::handClipboardToManager();
            x11::closeBackendState();
        },
    .findChildWindow = x11::findChildWindow,
    .isWindow = x11::isWindow,
    .windowClassName = x11::windowClassName,
    .windowTitle = x11::windowTitle,
    .setWindowTitle = x11::setWindowTitle,
    .windowProcessId = x11::windowProcessId,
    .windowFromPoint = x11::windowFromPoint,
    .windowClassOrAncestors = x11::windowClassOrAncestors,
    .adoptToolkitWindow = x11::adoptToolkitWindow,
    .setWindowClassName = x11::setWindowClassName,
    .createHiddenWindow = x11::createHiddenWindow,
    .destroyHiddenWindow = x11::destroyHiddenWindow,
    .windowRect = x11::windowRect,
    .windowInsideRect = x11::windowInsideRect,
    .declareClientArea = x11::declareClientArea,
    .clientAreaOf = x11::clientAreaOf,
    .setParentWindow = x11::setParentWindow,
    .parentWindow = x11::parentWindow,
    .moveWindow = x11::moveWindow,
    .desktopWindow = x11::desktopWindow,
    .watchWindowDestruction = x11::watchWindowDestruction,
    .stopWatchingWindow = x11::stopWatchingWindow,
    .cursorPosition = x11::cursorPosition,
    .setCursorPosition = x11::setCursorPosition,
    .pressLeftButton = x11::pressLeftButton,
    .releaseLeftButton = x11::releaseLeftButton,
    .leftButtonHeld = x11::leftButtonHeld,
    .releaseHeldButtonForExit = x11::releaseHeldButtonForExit,
    .holdBackPresses = x11::holdBackPresses,
    .waitMilliseconds = x11::waitMilliseconds,
    .setWindowTopmost = x11::setWindowTopmost,
    .windowTopmost = x11::windowTopmost,
    .screenSize = x11::screenSize,
    .captureScreen = x11::captureScreen,
    .readWindowPixels = x11::readWindowPixels,
    .displaySession = x11::displaySession,
    .windowUnderPointer = x11::windowUnderPointer,
    .registerHotKey = x11::registerHotKey,
    .unregisterHotKey = x11::unregisterHotKey,
    .hotKeyHasKey = x11::hotKeyHasKey,
    .claimInstance = x11::claimInstance,
    .releaseInstance = x11::releaseInstance,
    .sendToInstance = x11::sendToInstance,
    .beginClipboardSession = [] {
        x11::clipboardSessionBegin();
        return true;
    },
    .endClipboardSession = x11::clipboardSessionEnd,
    .emptyClipboard = x11::clipboardEmpty,
    .clipboardHasText = x11::clipboardHasText,
    .clipboardHasPicture = x11::clipboardHasPicture,
    .clipboardText = x11::clipboardText,
    .clipboardPicture = x11::clipboardPicture,
    .setClipboardText = x11::clipboardSetText,
    .setClipboardPicture = x11::clipboardSetPicture,
    // Processes are not part of the X connection: the real desktop runs real programs.
    .startProgram = posix::startProgram,
    .openWithDesktopHandler = posix::openWithDesktopHandler,
    .endProcess = posix::endProcess,
    .processExecutable = posix::processExecutable,
    .processUserId = posix::processUserId,
    .eventSourceFd = x11::eventSourceFd,
    .dispatchEvents = x11::dispatchPendingEvents,
    .eventsMayBePending = x11::eventsMayBePending,
    .wakeWindowThread = x11::wakeWindowThread,
};

}  // namespace

const BackendTable& x11BackendTable() { return table; }

}  // namespace platform
