// The memory backend's table: the in-process desktop of the unit tests.
#include "memory/memory_clipboard.h"
#include "memory/memory_desktop.h"
#include "memory/memory_hotkeys.h"
#include "memory/memory_instance.h"
#include "memory/memory_input.h"
#include "memory/memory_processes.h"
#include "memory/memory_screen.h"
#include "memory/memory_window_manager.h"
#include "memory/memory_windows.h"
#include "memory/memory_window_pixels.h"
#include "memory/memory_placement.h"
#include "src/internal.h"

namespace platform {
namespace {

const BackendTable table{
    .kind = BackendKind::Memory,
    .open = memory::openBackendState,
    .close = memory::closeBackendState,
    .findChildWindow = memory::findChildWindow,
    .isWindow = memory::isWindow,
    .windowClassName = memory::windowClassName,
    .windowTitle = memory::windowTitle,
    .setWindowTitle = memory::setWindowTitle,
    .windowProcessId = memory::windowProcessId,
    .windowFromPoint = memory::windowFromPoint,
    .windowClassOrAncestors = memory::windowClassOrAncestors,
    .adoptToolkitWindow = memory::adoptToolkitWindow,
    .setWindowClassName = memory::setWindowClassName,
    .createHiddenWindow = memory::createHiddenWindow,
    .destroyHiddenWindow = memory::destroyHiddenWindow,
    .windowRect = memory::windowRect,
    // The memory desktop draws no borders or frames.
    .windowInsideRect = memory::windowRect,
    .declareClientArea = memory::declareClientArea,
    .clientAreaOf = memory::clientAreaOf,
    .setParentWindow = memory::setParentWindow,
    .parentWindow = memory::parentWindow,
    .moveWindow = memory::moveWindow,
    .desktopWindow = memory::desktopWindow,
    .watchWindowDestruction = memory::watchWindowDestruction,
    .stopWatchingWindow = memory::stopWatchingWindow,
    .cursorPosition = memory::cursorPosition,
    .setCursorPosition = memory::setCursorPosition,
    .pressLeftButton = memory::pressLeftButton,
    .releaseLeftButton = memory::releaseLeftButton,
    .leftButtonHeld = memory::leftButtonHeld,
    .releaseHeldButtonForExit = memory::releaseHeldButtonForExit,
    .holdBackPresses = memory::holdBackPresses,
    .waitMilliseconds = memory::waitMilliseconds,
    .setWindowTopmost = memory::setWindowTopmost,
    .windowTopmost = memory::windowTopmost,
    .screenSize = memory::screenSize,
    .captureScreen = memory::captureScreen,
    .readWindowPixels = memory::readWindowPixels,
    .displaySession = memory::desktopSession,
    .windowUnderPointer = [] { return memory::windowFromPoint(memory::cursorPosition()); },
    .registerHotKey = memory::registerHotKey,
    .unregisterHotKey = memory::unregisterHotKey,
    .hotKeyHasKey = memory::hotKeyHasKey,
    .claimInstance = memory::claimInstance,
    .releaseInstance = memory::releaseInstance,
    .sendToInstance = memory::sendToInstance,
    // The store needs no session: reads are the store itself.
    .beginClipboardSession = [] { return true; },
    .endClipboardSession = [] {},
    .emptyClipboard = memory::clipboardEmpty,
    .clipboardHasText = memory::clipboardHasText,
    .clipboardHasPicture = memory::clipboardHasPicture,
    .clipboardText = memory::clipboardText,
    .clipboardPicture = memory::clipboardPicture,
    .setClipboardText = memory::clipboardSetText,
    .setClipboardPicture = memory::clipboardSetPicture,
    .startProgram = memory::startProgram,
    .openWithDesktopHandler = memory::openWithDesktopHandler,
    .endProcess = memory::endProcess,
    .processExecutable = memory::processExecutable,
    .processUserId = memory::processUserId,
    // Everything happens at the call: there is nothing to watch or to dispatch.
    .eventSourceFd = [] { return -1; },
    .dispatchEvents = [] {},
    .eventsMayBePending = [] { return false; },
    .wakeWindowThread = [] {},
};

}  // namespace

const BackendTable& memoryBackendTable() { return table; }

}  // namespace platform
