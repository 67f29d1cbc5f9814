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

// Answers up to this size go whole; larger ones piecewise (INCR), in pieces of kPiece, which
// stays far below the largest request any server takes.
constexpr std::size_t kLargestWhole = std::size_t(1) << 20;
constexpr std::size_t kPiece = std::size_t(256) << 10;
// A requestor that has not taken a piece for this long has given up.
constexpr auto kAbandonedAfter = std::chrono::seconds(10);
// How long the clipboard manager may take to save what we own when we close.
constexpr auto kHandOverLimit = std::chrono::seconds(2);

// The answer to one request: its type and bytes (format 8), or a list of atoms (format 32).
struct Answer {
    Atom type = None;
    std::shared_ptr<const std::string> bytes;
    std::vector<long> atoms;
};

std::optional<Answer> answerFor(Atom target) {
    const OwnContent& own = clipboard().own;
    const Atom utf8 = atom("UTF8_STRING");
    const Atom bmpType = atom("image/bmp");
    if (target == atom("TARGETS")) {
        Answer answer{XA_ATOM, nullptr, {static_cast<long>(atom("TARGETS"))}};
        if (own.text) {
            for (Atom a : {utf8, atom("TEXT"), XA_STRING}) answer.atoms.push_back(static_cast<long>(a));
        }
        if (own.bmp) answer.atoms.push_back(static_cast<long>(bmpType));
        return answer;
    }
    if (own.text && (target == utf8 || target == atom("TEXT")))
        return Answer{utf8, std::make_shared<const std::string>(*own.text), {}};
    if (own.text && target == XA_STRING)
        return Answer{XA_STRING, std::make_shared<const std::string>(utf8ToLatin1(*own.text)), {}};
    if (own.bmp && target == bmpType) return Answer{bmpType, own.bmp, {}};
    return std::nullopt;
}

void forgetAbandonedTransfers() {
    std::vector<OutgoingTransfer>& outgoing = clipboard().outgoing;
    const auto now = Clock::now();
    auto abandoned = [&](const OutgoingTransfer& t) { return now - t.lastStep > kAbandonedAfter; };
    ErrorTrap trap;  // their windows may be gone
    for (const OutgoingTransfer& t : outgoing) {
        if (!abandoned(t)) continue;
        bool live = std::any_of(outgoing.begin(), outgoing.end(), [&](const OutgoingTransfer& other) {
            return other.requestor == t.requestor && !abandoned(other);
        });
        if (!live) XSelectInput(display(), t.requestor, t.previousMask);
    }
    std::erase_if(outgoing, abandoned);
}

// Starts a piecewise answer: the INCR mark with the size, and from then on the pieces.
void startPiecewise(Window requestor, Atom property, const Answer& answer) {
    Display* d = display();
    forgetAbandonedTransfers();
    // Added to what this connection already asks of that window, and given back at the end.
    XWindowAttributes attributes{};
    long previousMask = XGetWindowAttributes(d, requestor, &attributes) ? attributes.your_event_mask : 0;
    auto same = [&](const OutgoingTransfer& t) { return t.requestor == requestor; };
    if (auto running = std::find_if(clipboard().outgoing.begin(), clipboard().outgoing.end(), same);
        running != clipboard().outgoing.end())
        previousMask = running->previousMask;
    XSelectInput(d, requestor, previousMask | PropertyChangeMask);
    long size = static_cast<long>(std::min<std::size_t>(answer.bytes->size(), 0xFFFFFFFFu));
    XChangeProperty(d, requestor, property, atom("INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    clipboard().outgoing.push_back(
        OutgoingTransfer{requestor, property, answer.type, answer.bytes, 0, false, previousMask, Clock::now()});
}

// Writes one answer into the requestor's property: atoms or bytes whole, large bytes piecewise.
void answerInto(Window requestor, Atom property, const Answer& answer) {
    Display* d = display();
    if (!answer.bytes) {
        XChangeProperty(d, requestor, property, answer.type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(answer.atoms.data()),
                        static_cast<int>(answer.atoms.size()));
    } else if (answer.bytes->size() <= kLargestWhole) {
        XChangeProperty(d, requestor, property, answer.type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(answer.bytes->data()),
                        static_cast<int>(answer.bytes->size()));
    } else {
        startPiecewise(requestor, property, answer);
    }
}

// Several targets in one request (MULTIPLE), as clipboard managers ask: the requestor's property
// lists pairs of a target and the property that takes it; a pair we cannot answer gets None as
// its property.
bool answerMultiple(Window requestor, Atom property) {
    std::optional<Property> pairs = readProperty(requestor, property, AnyPropertyType, std::size_t(1) << 16);
    if (!pairs || pairs->format != 32) return false;
    std::vector<long> list(pairs->bytes.size() / sizeof(long));
    std::copy_n(pairs->bytes.data(), list.size() * sizeof(long), reinterpret_cast<char*>(list.data()));
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
        const Atom target = static_cast<Atom>(list[i]);
        const Atom into = static_cast<Atom>(list[i + 1]);
        std::optional<Answer> answer;
        if (target != atom("MULTIPLE") && into != None) answer = answerFor(target);
        if (answer)
            answerInto(requestor, into, *answer);
        else
            list[i + 1] = static_cast<long>(None);
    }
    XChangeProperty(display(), requestor, property, pairs->type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    return true;
}

void serve(const XSelectionRequestEvent& request) {
    Display* d = display();
    Atom property = request.property != None ? request.property : request.target;
    bool answered = false;
    {
        ErrorTrap trap;
        const bool ours = request.selection == atom("CLIPBOARD") && clipboard().own.active;
        if (ours && request.target == atom("MULTIPLE")) {
            answered = request.property != None && answerMultiple(request.requestor, property);
        } else if (ours) {
            if (std::optional<Answer> answer = answerFor(request.target)) {
                answerInto(request.requestor, property, *answer);
                answered = true;
            }
        }
        if (trap.failed()) {
            answered = false;
            std::erase_if(clipboard().outgoing,
                          [&](const OutgoingTransfer& t) { return t.requestor == request.requestor; });
        }
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    ErrorTrap trap;  // the requestor may be gone already
    XSendEvent(d, request.requestor, False, 0, &reply);
    XFlush(d);
}

// The requestor took a piece (deleted the property): the next one, or the end.
bool continuePiecewise(const XPropertyEvent& event) {
    std::vector<OutgoingTransfer>& outgoing = clipboard().outgoing;
    auto it = std::find_if(outgoing.begin(), outgoing.end(), [&](const OutgoingTransfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (it == outgoing.end()) return false;
    if (event.state != PropertyDelete) return true;
    Display* d = display();
    ErrorTrap trap;  // the requestor may be gone
    bool done = it->ended;
    if (!done) {
        const std::size_t length = std::min(kPiece, it->bytes->size() - it->offset);
        XChangeProperty(d, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->bytes->data() + it->offset), static_cast<int>(length));
        it->offset += length;
        it->ended = length == 0;
        it->lastStep = Clock::now();
    }
    if (done || trap.failed()) {
        const Window requestor = it->requestor;
        const long previousMask = it->previousMask;
        outgoing.erase(it);
        bool more = std::any_of(outgoing.begin(), outgoing.end(),
                                [&](const OutgoingTransfer& t) { return t.requestor == requestor; });
        if (!more) XSelectInput(d, requestor, previousMask);
    }
    XFlush(d);
    return true;
}

}  // namespace

bool handleClipboardEvent(XEvent& event) {
    ClipboardState& s = clipboard();
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != s.window) return false;
        serve(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != s.window) return false;
        // A late notice of a loss that an ownership taken since has already undone changes nothing.
        if (XGetSelectionOwner(display(), event.xselectionclear.selection) != s.window) s.own = OwnContent{};
        return true;
    case SelectionNotify:
        if (event.xselection.requestor != s.window) return false;
        if (s.transfer.waiting && event.xselection.target == s.transfer.target &&
            (event.xselection.property == None || event.xselection.property == s.transfer.into)) {
            s.transfer.notified = true;
            s.transfer.property = event.xselection.property;
        }
        return true;
    case PropertyNotify:
        if (event.xproperty.window != s.window) return continuePiecewise(event.xproperty);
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
    if (!s.own.active) return false;
    if (XGetSelectionOwner(display(), atom("CLIPBOARD")) == s.window) return true;
    s.own = OwnContent{};  // taken over; its SelectionClear is still on the way
    return false;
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
    if (incr.format != 32 || incr.bytes.size() < sizeof(long)) return 0;
    long value = 0;
    std::copy_n(incr.bytes.data(), sizeof value, reinterpret_cast<char*>(&value));
    return static_cast<std::size_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFul);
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
            const long* list = reinterpret_cast<const long*>(answer->bytes.data());
            for (std::size_t i = 0; i < answer->bytes.size() / sizeof(long); ++i)
                cache.targets->push_back(static_cast<Atom>(list[i]));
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
    if (!s.window || !weOwn()) return;
    Display* d = display();
    const Atom manager = atom("CLIPBOARD_MANAGER");
    const Atom saveTargets = atom("SAVE_TARGETS");
    if (XGetSelectionOwner(d, manager) == None) return;
    // The targets worth saving: what we serve, without the list itself.
    std::vector<long> targets;
    if (std::optional<Answer> offered = answerFor(atom("TARGETS")))
        for (long target : offered->atoms)
            if (static_cast<Atom>(target) != atom("TARGETS")) targets.push_back(target);
    const Atom property = atom("ZORVEX_SAVE_TARGETS");
    XChangeProperty(d, s.window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    XConvertSelection(d, manager, saveTargets, property, s.window, CurrentTime);
    XFlush(d);
    // Only the clipboard's events are served meanwhile: the program is closing, and its
    // toolkit's events must not run any more.
    const auto deadline = Clock::now() + kHandOverLimit;
    for (;;) {
        while (XPending(d) > 0) {
            XEvent event{};
            XNextEvent(d, &event);
            if (event.type == SelectionNotify && event.xselection.requestor == s.window &&
                event.xselection.selection == manager && event.xselection.target == saveTargets)
                return;  // saved, or refused: either way the manager has answered
            handleClipboardEvent(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pollfd watch{ConnectionNumber(d), POLLIN, 0};
        poll(&watch, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

void clipboardSessionBegin() { clipboard().session = SessionCache{}; }
void clipboardSessionEnd() { clipboard().session = SessionCache{}; }

bool clipboardEmpty() {
    ClipboardState& s = clipboard();
    Display* d = display();
    Window w = ensureWindow();
    s.session = SessionCache{};
    s.own = OwnContent{};
    XSetSelectionOwner(d, atom("CLIPBOARD"), w, CurrentTime);
    s.own.active = XGetSelectionOwner(d, atom("CLIPBOARD")) == w;
    return s.own.active;
}

bool clipboardHasText() {
    if (weOwn()) return clipboard().own.text.has_value();
    const std::vector<Atom>& targets = otherTargets();
    if (std::any_of(targets.begin(), targets.end(), textTarget)) return true;
    return targets.empty() && clipboardText().has_value();
}

bool clipboardHasPicture() {
    if (weOwn()) return clipboard().own.bmp != nullptr;
    const std::vector<Atom>& targets = otherTargets();
    if (std::any_of(targets.begin(), targets.end(), pictureTarget)) return true;
    return targets.empty() && clipboardPicture().has_value();
}

std::optional<std::string> clipboardText() {
    if (weOwn()) return clipboard().own.text;
    SessionCache& cache = clipboard().session;
    if (!cache.text) cache.text = textFromOther();
    return *cache.text;
}

std::optional<common::Picture> clipboardPicture() {
    if (weOwn()) return clipboard().own.picture;
    SessionCache& cache = clipboard().session;
    if (!cache.picture) cache.picture = pictureFromOther();
    return *cache.picture;
}

bool clipboardSetText(std::string_view utf8) {
    if (!weOwn() && !clipboardEmpty()) return false;
    clipboard().own.text = std::string(utf8);
    return true;
}

bool clipboardSetPicture(const common::Picture& picture) {
    if (picture.empty()) return false;
    std::vector<std::uint8_t> bmp;
    try {
        bmp = common::writeBmp(picture);
    } catch (...) {
        return false;
    }
    if (!weOwn() && !clipboardEmpty()) return false;
    clipboard().own.picture = picture;
    clipboard().own.bmp = std::make_shared<const std::string>(bmp.begin(), bmp.end());
    return true;
}

}  // namespace platform::x11
