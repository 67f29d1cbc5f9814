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
#include "x11/x11_connection.h"
#include "x11/x11_latin1.h"
#include "x11/x11_events.h"
#include "x11/x11_properties.h"

namespace platform::x11 {
namespace {

constexpr int kReadTimeoutMs = 1000;

ClipboardState& clipboard() { return state().clipboard; }

std::size_t largestProperty() {
    Display* d = display();
    long units = XExtendedMaxRequestSize(d);
    if (units == 0) units = XMaxRequestSize(d);
    return static_cast<std::size_t>(units) * 4 - 1024;
}

void serve(const XSelectionRequestEvent& request) {
    ClipboardState& s = clipboard();
    Display* d = display();
    Atom property = request.property != None ? request.property : request.target;
    Atom utf8 = atom("UTF8_STRING");
    Atom bmpType = atom("image/bmp");
    const OwnContent& own = s.own;
    bool answered = false;
    {
        ErrorTrap trap;
        auto put = [&](Atom type, int format, const void* data, std::size_t count) {
            XChangeProperty(d, request.requestor, property, type, format, PropModeReplace,
                            static_cast<const unsigned char*>(data), static_cast<int>(count));
            answered = true;
        };
        if (request.selection == atom("CLIPBOARD") && own.active) {
            if (request.target == atom("TARGETS")) {
                std::vector<long> targets{static_cast<long>(atom("TARGETS"))};
                if (own.text) {
                    for (Atom a : {utf8, atom("TEXT"), XA_STRING}) targets.push_back(static_cast<long>(a));
                }
                if (!own.bmp.empty()) targets.push_back(static_cast<long>(bmpType));
                put(XA_ATOM, 32, targets.data(), targets.size());
            } else if (own.text && (request.target == utf8 || request.target == atom("TEXT"))) {
                put(utf8, 8, own.text->data(), own.text->size());
            } else if (own.text && request.target == XA_STRING) {
                std::string latin1 = utf8ToLatin1(*own.text);
                put(XA_STRING, 8, latin1.data(), latin1.size());
            } else if (!own.bmp.empty() && request.target == bmpType) {
                if (own.bmp.size() <= largestProperty()) {
                    put(bmpType, 8, own.bmp.data(), own.bmp.size());
                } else {
                    reportError("the clipboard picture is too large to hand over");
                }
            }
        }
        if (trap.failed()) answered = false;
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
        if (s.transfer.waiting && event.xselection.target == s.transfer.target) {
            s.transfer.notified = true;
            s.transfer.property = event.xselection.property;
        }
        return true;
    case PropertyNotify:
        if (event.xproperty.window != s.window) return false;
        if (event.xproperty.state == PropertyNewValue) s.transfer.newValue = true;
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

// Dispatches the layer's own events until done() or the time-out.
bool waitFor(const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    Display* d = display();
    for (;;) {
        dispatchPendingEvents();
        if (done()) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd watch{ConnectionNumber(d), POLLIN, 0};
        poll(&watch, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

// Reads and deletes the transfer property; nothing when it is missing.
std::optional<Property> takeProperty(Atom name) {
    Window w = clipboard().window;
    std::optional<Property> property = readProperty(w, name);
    if (property) XDeleteProperty(display(), w, name);
    return property;
}

// Asks the current owner for the selection in the target; nothing when there is no owner, it
// refuses, or it does not answer in time. Large answers arrive piecewise (INCR).
std::optional<Property> convert(Atom target) {
    Display* d = display();
    ClipboardState& s = clipboard();
    Window w = ensureWindow();
    Atom selection = atom("CLIPBOARD");
    if (XGetSelectionOwner(d, selection) == None) return std::nullopt;
    Atom property = atom("ZORVEX_SELECTION");
    XDeleteProperty(d, w, property);
    s.transfer = Transfer{true, target, false, None, false};
    XConvertSelection(d, selection, target, property, w, CurrentTime);
    XFlush(d);
    bool notified = waitFor([&] { return s.transfer.notified; });
    s.transfer.waiting = false;
    if (!notified || s.transfer.property == None) return std::nullopt;
    std::optional<Property> answer = takeProperty(s.transfer.property);
    if (answer && answer->type == atom("INCR")) {
        answer->bytes.clear();
        for (;;) {
            s.transfer.newValue = false;
            if (!waitFor([&] { return s.transfer.newValue; })) return std::nullopt;
            std::optional<Property> piece = takeProperty(property);
            if (!piece) continue;  // the notice of our own deletion
            if (piece->bytes.empty()) break;
            answer->bytes += piece->bytes;
            answer->type = piece->type;
            answer->format = piece->format;
        }
    }
    return answer;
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
    if (weOwn()) return !clipboard().own.bmp.empty();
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
    clipboard().own.bmp = std::move(bmp);
    return true;
}

}  // namespace platform::x11
