// Start-up, the global hotkeys and their dispatch.
#include <QMetaObject>
#include <QStringList>
#include <QTimer>
#include <iterator>

#include "drawtool/tracer.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/texts.h"
#include "platform/hotkeys.h"
#include "platform/input.h"
#include "platform/processes.h"

namespace drawtool {
namespace {

// Marks a drawing as running for its whole length, whichever way it ends.
class DrawingRuns {
public:
    explicit DrawingRuns(bool& flag) : flag_(flag) { flag_ = true; }
    ~DrawingRuns() { flag_ = false; }
    DrawingRuns(const DrawingRuns&) = delete;
    DrawingRuns& operator=(const DrawingRuns&) = delete;

private:
    bool& flag_;
};

constexpr std::uint32_t kVkF3 = 0x72;

struct HotKeyEntry {
    int atomIndex;
    std::uint32_t modifiers;
    std::uint32_t virtualKey;
    const char* name;  // as the player reads it in the log
};

// Atom "0" gets no hotkey.
constexpr HotKeyEntry kHotKeys[] = {
    {1, platform::kModControl, platform::kVk1, "Ctrl+1"},  // DragLine
    {2, platform::kModAlt, platform::kVk2, "Alt+2"},       // SecondPoint
    {3, platform::kModControl, platform::kVk2, "Ctrl+2"},  // DrawCircle
    {4, 0, platform::kVkF2, "F2"},                         // CancelRequested
    {5, 0, platform::kVkF4, "F4"},                         // StartPoint, StartDrawing
    {6, 0, kVkF3, "F3"},                                   // pause and resume a drawing
};

}  // namespace

void TForm1::FormCreate() {
    state.strokeCount = 0;
    // Topmost from creation: the window carries the stay-on-top hint since its construction.
    setTopmost(true);
    for (int i = 0; i < static_cast<int>(HotkeyAtoms.size()); ++i)
        HotkeyAtoms[i] = platform::globalAddAtom(std::to_string(i));
    for (int i = 0; i < static_cast<int>(std::size(kHotKeys)); ++i) missingHotKeys_.push_back(i);
    RegisterMissingHotKeys();
    // The message arrives on the window thread; it runs as a posted event, so that a drawing
    // inside it can let the toolkit's events run.
    platform::setHotKeyHandler([this](platform::WindowHandle, int id, std::uint32_t lParam) {
        // F3 acts at once: it must reach a stroke in progress, where no posted event runs.
        if ((lParam >> 16) == kVkF3) {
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
    for (int index : missingHotKeys_) {
        const HotKeyEntry& hotkey = kHotKeys[index];
        if (!platform::registerHotKey(handle_, HotkeyAtoms[hotkey.atomIndex], hotkey.modifiers, hotkey.virtualKey))
            stillMissing.push_back(index);
    }
    const bool tookSome = stillMissing.size() < missingHotKeys_.size();
    missingHotKeys_ = std::move(stillMissing);
    if (firstAttempt && !missingHotKeys_.empty()) {
        // Held by another program, most likely a first copy of this tool: say which, and take
        // them as soon as it lets them go.
        QStringList names;
        for (int index : missingHotKeys_) names << QString::fromLatin1(kHotKeys[index].name);
        state.appendLog(("热键被其他程序占用：" + names.join(QLatin1Char(' ')) + "，对方退出后自动接管").toStdString());
        setStatus(QStringLiteral("热键被占用：") + names.join(QLatin1Char(' ')));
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

void TForm1::WMHotKey(std::uint32_t, std::uint32_t lParam) {
    const std::uint32_t modifiers = lParam & 0xFFFF;
    const std::uint32_t key = lParam >> 16;
    runCommand([&] {
        // F4, Ctrl+1 and Ctrl+2 are refused while a drawing runs: a drawing nested in another
        // is never what the player wants. F2 and Alt+2 still act.
        if (key == platform::kVkF4 && !drawing_) {
            state.startPoint = platform::cursorPosition();
            // The start point is kept either way, so that a picture loaded next draws there.
            if (state.picturePath.empty()) {
                setStatus(texts::kNoPictureStatus);
            } else if (startPointReachable()) {
                DrawingRuns running(drawing_);
                StartDrawing(state);
            }
        }
        if (modifiers == platform::kModAlt && key == platform::kVk2) state.secondPoint = platform::cursorPosition();
        // A line needs a start point: none is marked while x + y <= 0, the drawing's own rule.
        const bool startMarked = static_cast<std::int64_t>(state.startPoint.x) + state.startPoint.y > 0;
        if (modifiers == platform::kModControl && key == platform::kVk1 && !drawing_ && startMarked) {
            DrawingRuns running(drawing_);
            DragLine(state);
        }
        if (modifiers == platform::kModControl && key == platform::kVk2 && !drawing_) {
            DrawingRuns running(drawing_);
            DrawCircle(state);
        }
        if (key == platform::kVkF2) state.cancelRequested = 1;
        // F3 pauses a running drawing and resumes it; while no drawing runs it does nothing.
        if (key == kVkF3 && drawing_) state.pauseRequested = state.pauseRequested ? 0 : 1;
    });
}

}  // namespace drawtool
