// Start-up, the global hotkeys and their dispatch.
#include <QMetaObject>
#include <QStringList>
#include <QTimer>
#include <iterator>

#include "common/program_seams.h"
#include "drawtool/window/instance_messages.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/tracing/drawing_run.h"
#include "drawtool/tracing/tracer.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/texts.h"
#include "platform/hotkeys.h"
#include "platform/input.h"
#include "platform/processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace drawtool {
namespace {

// Marks a drawing as running for its whole length, whichever way it ends.
class DrawingUnderWay {
public:
    explicit DrawingUnderWay(bool& flag) : flag_(flag) { flag_ = true; }
    ~DrawingUnderWay() { flag_ = false; }
    DrawingUnderWay(const DrawingUnderWay&) = delete;
    DrawingUnderWay& operator=(const DrawingUnderWay&) = delete;

private:
    bool& flag_;
};

// The console's window class: it joins this window's client area under it.
constexpr std::string_view kConsoleClassName = common::seams::kConsoleWindowClass;

std::uint32_t lParamOf(KeyCombination keys) { return platform::hotKeyLParam(keys.modifiers, keys.virtualKey); }

}  // namespace

void TForm1::FormCreate() {
    state.strokeCount = 0;
    // Topmost from creation: the window carries the stay-on-top hint since its construction.
    setTopmost(true);
    for (int i = 0; i < static_cast<int>(HotkeyAtoms.size()); ++i)
        HotkeyAtoms[i] = platform::globalAddAtom(std::to_string(i));
    // A setting that cannot be used is said once; its hotkey keeps the default.
    for (const std::string& problem : hotkeys_.problems) {
        state.appendLog(problem);
        setStatus(QString::fromStdString(problem));
    }
    for (int i = 0; i < static_cast<int>(hotkeys_.hotkeys.size()); ++i) missingHotKeys_.push_back(i);
    RegisterMissingHotKeys();
    // The message arrives on the window thread; it runs as a posted event, so that a drawing
    // inside it can let the toolkit's events run.
    platform::setHotKeyHandler([this](platform::WindowHandle, int id, std::uint32_t lParam) {
        // The pause acts at once: it must reach a stroke in progress, where no posted event runs.
        if (actionForPress(hotkeys_, {lParam & 0xFFFF, lParam >> 16}) == HotKeyAction::Pause) {
            WMHotKey(static_cast<std::uint32_t>(id), lParam);
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, id, lParam] { WMHotKey(static_cast<std::uint32_t>(id), lParam); }, Qt::QueuedConnection);
    });
    platform::startProgram("Skelm.dll");
}

void TForm1::RegisterMissingHotKeys() {
    const bool firstAttempt = !HotKeyRetry->isActive();
    std::vector<int> stillMissing;
    QStringList taken;
    QStringList withoutKey;
    for (int index : missingHotKeys_) {
        const ConfiguredHotKey& hotkey = hotkeys_.hotkeys[static_cast<std::size_t>(index)];
        const int atom = HotkeyAtoms[static_cast<std::size_t>(hotKeyActionInfo(hotkey.action).atomIndex)];
        if (platform::registerHotKey(handle_, atom, hotkey.keys.modifiers, hotkey.keys.virtualKey)) continue;
        stillMissing.push_back(index);
        // A key the keyboard map lacks is no other program's doing: said as what it is.
        (platform::hotKeyHasKey(hotkey.keys.virtualKey) ? taken : withoutKey) << QString::fromStdString(hotkey.name);
    }
    const bool tookSome = stillMissing.size() < missingHotKeys_.size();
    missingHotKeys_ = std::move(stillMissing);
    if (firstAttempt && !missingHotKeys_.empty()) {
        QStringList status;
        if (!withoutKey.isEmpty()) {
            state.appendLog(("热键没有对应的按键：" + withoutKey.join(QLatin1Char(' ')) + "，键盘布局有这个键后自动接管")
                                .toStdString());
            status << QStringLiteral("热键无对应按键：") + withoutKey.join(QLatin1Char(' '));
        }
        if (!taken.isEmpty()) {
            // Held by another program: say which, and take them as soon as it lets them go.
            state.appendLog(("热键被其他程序占用：" + taken.join(QLatin1Char(' ')) + "，对方退出后自动接管").toStdString());
            status << QStringLiteral("热键被占用：") + taken.join(QLatin1Char(' '));
        }
        setStatus(status.join(QLatin1Char(' ')));
        HotKeyRetry->start();
    } else if (!firstAttempt && tookSome && missingHotKeys_.empty()) {
        state.appendLog("已接管全部热键");
        setStatus(QStringLiteral("已接管全部热键"));
        HotKeyRetry->stop();
    }
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    HotKeyRetry->stop();
    platform::setHotKeyHandler({});
    for (int i = 0; i < static_cast<int>(HotkeyAtoms.size()); ++i) {
        platform::unregisterHotKey(handle_, HotkeyAtoms[i]);  // atom "0" has none: ignored
        platform::globalDeleteAtom(static_cast<platform::Atom16>(HotkeyAtoms[i]));
    }
}

bool TForm1::TakeInstanceMessage(const platform::InstanceMessage& message) {
    if (message.kind == kComeForward) {
        comeForward();
        return true;
    }
    if (message.kind != kSentHotKey) return false;
    const auto action = actionForSentKey(hotkeys_, {message.value & 0xFFFF, message.value >> 16});
    if (!action) return false;
    // As the press of the hotkey where it is now: the pause at once, the rest posted.
    const std::uint32_t lParam = lParamOf(hotkeys_.hotkeys[static_cast<std::size_t>(*action)].keys);
    if (*action == HotKeyAction::Pause) {
        WMHotKey(0, lParam);
    } else {
        QMetaObject::invokeMethod(this, [this, lParam] { WMHotKey(0, lParam); }, Qt::QueuedConnection);
    }
    return true;
}

void TForm1::WMHotKey(std::uint32_t, std::uint32_t lParam) {
    const auto action = actionForPress(hotkeys_, {lParam & 0xFFFF, lParam >> 16});
    if (!action) return;
    runCommand([&] {
        // Draw, line and circle are refused while a drawing runs: a drawing nested in another
        // is never what the player wants. Stop and mark still act.
        switch (*action) {
        case HotKeyAction::Draw:
            if (drawing_) break;
            state.startPoint = platform::cursorPosition();
            // The start point is kept either way, so that a picture loaded next draws there.
            if (state.picturePath.empty()) {
                setStatus(texts::kNoPictureStatus);
            } else if (startPointReachable()) {
                DrawingUnderWay running(drawing_);
                // The button is let go also when the picture cannot be read.
                ButtonUpOnLeaving buttonUp(state);
                StartDrawing(state, PictureForDrawing(state));
            }
            break;
        case HotKeyAction::Mark:
            state.secondPoint = platform::cursorPosition();
            break;
        case HotKeyAction::Line: {
            // A line needs a start point: none is marked while x + y <= 0, the drawing's own rule.
            const bool startMarked = static_cast<std::int64_t>(state.startPoint.x) + state.startPoint.y > 0;
            if (drawing_ || !startMarked) break;
            DrawingUnderWay running(drawing_);
            DragLine(state);
            break;
        }
        case HotKeyAction::Circle:
            if (drawing_) break;
            {
                DrawingUnderWay running(drawing_);
                DrawCircle(state);
            }
            break;
        case HotKeyAction::Stop:
            state.cancelRequested = 1;
            break;
        case HotKeyAction::Colour:
            if (drawing_) break;
            state.startPoint = platform::cursorPosition();
            DrawInColourAtStart();
            break;
        case HotKeyAction::Pause:
            // Pauses a running drawing and resumes it; while no drawing runs it does nothing.
            if (drawing_) state.pauseRequested = state.pauseRequested ? 0 : 1;
            break;
        }
    });
}

void TForm1::comeForward() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

platform::WindowHandle TForm1::heldConsole() const {
    const platform::WindowHandle area = platform::clientAreaOf(handle_);
    for (platform::WindowHandle child = platform::findChildWindow(area, 0); child != 0;
         child = platform::findChildWindow(area, child))
        if (platform::windowClassName(child) == kConsoleClassName) return child;
    return 0;
}

}  // namespace drawtool
