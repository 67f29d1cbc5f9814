#include "x11/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <poll.h>
#include <vector>

#include "common/bmp.h"
#include "common/png.h"
#include "platform/errors.h"
#include "platform/pending_events.h"
#include "x11/x11_connection.h"
#include "x11/x11_latin1.h"
#include "x11/x11_events.h"
#include "x11/x11_properties.h"

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// How long another owner may take to answer a request, and to hand over each piece of a large
// answer; a whole transfer ends after kTransferLimit however it goes, and an answer larger than
// kLargestAnswer is refused: a misbehaving owner can neither stall nor exhaust the program.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(1000);
constexpr auto kTransferLimit = std::chrono::seconds(5);
constexpr std::size_t kLargestAnswer = std::size_t(256) << 20;

ClipboardState& clipboard() { return state().clipboard; }

// How long the clipboard manager may take to save what we own when we close.
constexpr auto kHandOverLimit = std::chrono::seconds(2);

}  // namespace

bool handleClipboardEvent(XEvent& event) {
    ClipboardState& s = clipboard();
    switch (event.type) {
    case SelectionNotify:
        if (event.xselection.requestor != s.window) return false;
        if (s.transfer.waiting && event.xselection.target == s.transfer.target &&
            (event.xselection.property == None || event.xselection.property == s.transfer.into)) {
            s.transfer.notified = true;
            s.transfer.property = event.xselection.property;
        }
        return true;
    case PropertyNotify:
        if (event.xproperty.window != s.window) return false;
        if (event.xproperty.state == PropertyNewValue && event.xproperty.atom == s.transfer.into)
            s.transfer.newValue = true;
        return true;
    default:
        return false;
    }
}

namespace {

Window ensureWindow() {
    ClipboardState& s = clipboard();
    if (s.window) return s.window;
    Display* d = display();
    s.window = XCreateSimpleWindow(d, root(), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, s.window, PropertyChangeMask);
    return s.window;
}

bool weOwn() {
    ClipboardState& s = clipboard();
    return s.server && s.server->owns();
}

// The server, made at the first ownership; null when its connection cannot be made.
ClipboardServer* server() {
    ClipboardState& s = clipboard();
    if (!s.server) {
        ServedAtoms atoms;
        atoms.clipboard = atom("CLIPBOARD");
        atoms.targets = atom("TARGETS");
        atoms.utf8 = atom("UTF8_STRING");
        atoms.text = atom("TEXT");
        atoms.bmp = atom("image/bmp");
        atoms.incr = atom("INCR");
        atoms.multiple = atom("MULTIPLE");
        atoms.manager = atom("CLIPBOARD_MANAGER");
        atoms.saveTargets = atom("SAVE_TARGETS");
        atoms.saveProperty = atom("ZORVEX_SAVE_TARGETS");
        s.server = std::make_unique<ClipboardServer>(DisplayString(display()), atoms);
    }
    return s.server->opened() ? s.server.get() : nullptr;
}

// Lets pending events run until done() or the deadline; false when the deadline passed or the
// backend closed meanwhile. The owner may be this very program: its toolkit answers only when
// the toolkit's own events run, so the wait runs them too (through the pending-events hook, which
// the layer's cheap look keeps open while a transfer waits), in short slices.
bool waitFor(const std::function<bool()>& done, Clock::time_point deadline) {
    constexpr int kSliceMs = 2;
    for (;;) {
        letPendingEventsRun();
        if (!connected()) return false;
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd watch{ConnectionNumber(display()), POLLIN, 0};
        poll(&watch, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
    }
}

// Reads and deletes the transfer property; nothing when it is missing or larger than limit.
std::optional<Property> takeProperty(Atom name, std::size_t limit) {
    Window w = clipboard().window;
    std::optional<Property> property = readProperty(w, name, AnyPropertyType, limit);
    XDeleteProperty(display(), w, name);
    return property;
}

// The size that an INCR answer announces (a lower bound of what follows).
std::size_t announcedSize(const Property& incr) {
    const std::vector<long> items = longItems(incr);
    if (items.empty()) return 0;
    return static_cast<std::size_t>(static_cast<unsigned long>(items.front()) & 0xFFFFFFFFul);
}

// While it lives, a transfer waits (and the layer's cheap look says so); the backend may have
// closed by its end.
struct WaitingTransfer {
    WaitingTransfer(Atom target, Atom into) { clipboard().transfer = Transfer{true, target, into, false, None, false}; }
    ~WaitingTransfer() {
        if (!connected()) return;
        ClipboardState& s = clipboard();
        s.transfer.waiting = false;
        if (!completed) {
            // An owner that did not finish may still write into the property: the next transfer
            // goes into another one.
            s.transferProperty = None;
            ++s.givenUp;
        }
    }
    bool completed = false;
    WaitingTransfer(const WaitingTransfer&) = delete;
    WaitingTransfer& operator=(const WaitingTransfer&) = delete;
};

// Asks the current owner for the selection in the target; nothing when there is no owner, it
// refuses, does not answer in time, or its answer is too large. Large answers arrive piecewise
// (INCR): each piece within kAnswerTimeout, the whole within kTransferLimit.
std::optional<Property> convert(Atom target) {
    Display* d = display();
    Window w = ensureWindow();
    Atom selection = atom("CLIPBOARD");
    if (XGetSelectionOwner(d, selection) == None) return std::nullopt;
    ClipboardState& s = clipboard();
    if (s.transferProperty == None) {
        const std::string name = "ZORVEX_SELECTION" + (s.givenUp ? "_" + std::to_string(s.givenUp % 16) : "");
        s.transferProperty = atom(name.c_str());
    }
    const Atom property = s.transferProperty;
    XDeleteProperty(d, w, property);
    WaitingTransfer waiting(target, property);
    XConvertSelection(d, selection, target, property, w, CurrentTime);
    XFlush(d);
    const auto transferEnd = Clock::now() + kTransferLimit;
    // The state is asked for again after each wait: the events run meanwhile may have closed the
    // backend.
    auto waitUntil = [&](bool (*done)(const Transfer&)) {
        return waitFor([&] { return done(clipboard().transfer); },
                       std::min(transferEnd, Clock::now() + kAnswerTimeout));
    };
    if (!waitUntil([](const Transfer& t) { return t.notified; })) return std::nullopt;
    const Atom answeredIn = clipboard().transfer.property;
    waiting.completed = true;  // a refusal or a whole answer: nothing more will be written
    if (answeredIn == None) return std::nullopt;
    std::optional<Property> answer = takeProperty(answeredIn, kLargestAnswer);
    if (!answer || answer->type != atom("INCR")) return answer;
    waiting.completed = false;
    if (announcedSize(*answer) > kLargestAnswer) return std::nullopt;
    answer->bytes.clear();
    for (;;) {
        clipboard().transfer.newValue = false;
        if (!waitUntil([](const Transfer& t) { return t.newValue; })) return std::nullopt;
        std::optional<std::size_t> size = propertySize(w, property);
        if (!size) continue;  // the notice of our own deletion
        if (answer->bytes.size() + *size > kLargestAnswer) {
            XDeleteProperty(d, w, property);
            return std::nullopt;
        }
        std::optional<Property> piece = takeProperty(property, kLargestAnswer);
        if (!piece) return std::nullopt;
        if (piece->bytes.empty()) {
            waiting.completed = true;
            return answer;
        }
        answer->bytes += piece->bytes;
        answer->type = piece->type;
        answer->format = piece->format;
    }
}

const std::vector<Atom>& otherTargets() {
    SessionCache& cache = clipboard().session;
    if (!cache.targets) {
        cache.targets.emplace();
        if (std::optional<Property> answer = convert(atom("TARGETS")); answer && answer->type == XA_ATOM) {
            for (long item : longItems(*answer)) cache.targets->push_back(static_cast<Atom>(item));
        }
    }
    return *cache.targets;
}

bool offered(Atom target) {
    const std::vector<Atom>& targets = otherTargets();
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

std::optional<std::string> textFromOther() {
    for (Atom target : {atom("UTF8_STRING"), XA_STRING, atom("TEXT")}) {
        if (!otherTargets().empty() && !offered(target)) continue;
        std::optional<Property> answer = convert(target);
        if (!answer) continue;
        if (std::optional<std::string> text = textOf(*answer)) return text;
    }
    return std::nullopt;
}

std::optional<common::Picture> pictureFromOther() {
    for (const char* name : {"image/bmp", "image/png"}) {
        Atom target = atom(name);
        if (!otherTargets().empty() && !offered(target)) continue;
        std::optional<Property> answer = convert(target);
        if (!answer || answer->bytes.empty()) continue;
        const std::string* bytes = &answer->bytes;
        if (target == atom("image/png")) {
            common::Picture picture;
            if (common::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), picture))
                return picture;
            continue;
        }
        try {
            return common::readBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        } catch (...) {
        }
    }
    return std::nullopt;
}

bool textTarget(Atom a) { return a == atom("UTF8_STRING") || a == XA_STRING || a == atom("TEXT"); }
bool pictureTarget(Atom a) { return a == atom("image/bmp") || a == atom("image/png"); }

}  // namespace

void handClipboardToManager() {
    if (!connected()) return;
    ClipboardState& s = clipboard();
    if (s.server) s.server->handToManager(kHandOverLimit);
}

bool beginClipboardSession() {
    clipboard().session = SessionCache{};
    return true;
}
void endClipboardSession() { clipboard().session = SessionCache{}; }

bool emptyClipboard() {
    clipboard().session = SessionCache{};
    ClipboardServer* owner = server();
    return owner && owner->takeOwnership();
}

bool clipboardHasText() {
    if (weOwn()) return clipboard().server->content().text.has_value();
    const std::vector<Atom>& targets = otherTargets();
    if (std::any_of(targets.begin(), targets.end(), textTarget)) return true;
    return targets.empty() && clipboardText().has_value();
}

bool clipboardHasPicture() {
    if (weOwn()) return clipboard().server->content().bmp != nullptr;
    const std::vector<Atom>& targets = otherTargets();
    if (std::any_of(targets.begin(), targets.end(), pictureTarget)) return true;
    return targets.empty() && clipboardPicture().has_value();
}

std::optional<std::string> clipboardText() {
    if (weOwn()) return clipboard().server->content().text;
    SessionCache& cache = clipboard().session;
    if (!cache.text) cache.text = textFromOther();
    return *cache.text;
}

std::optional<common::Picture> clipboardPicture() {
    if (weOwn()) return clipboard().server->content().picture;
    SessionCache& cache = clipboard().session;
    if (!cache.picture) cache.picture = pictureFromOther();
    return *cache.picture;
}

bool setClipboardText(std::string_view utf8) {
    if (!weOwn() && !emptyClipboard()) return false;
    return clipboard().server->addText(std::string(utf8));
}

bool setClipboardPicture(const common::Picture& picture) {
    if (picture.empty()) return false;
    std::vector<std::uint8_t> bmp;
    try {
        bmp = common::writeBmp(picture);
    } catch (...) {
        return false;
    }
    if (!weOwn() && !emptyClipboard()) return false;
    return clipboard().server->addPicture(picture, std::make_shared<const std::string>(bmp.begin(), bmp.end()));
}

}  // namespace platform::x11
