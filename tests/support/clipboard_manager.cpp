/*
 * Runs an X client on a thread of its own that copies the CLIPBOARD contents when asked and later
 * hands them out as their owner. run() takes the requests: SAVE_TARGETS goes through save(), and
 * requests for other selections go to serve(). save() gets each value with convert(), which waits
 * for the owner's notice, and then receive(), which empties the property. The map saved_ is shared
 * with callers of saved() and guarded by mutex_; the display connection is shared too.
 */
#include "tests/support/clipboard_manager.h"

#include "tests/support/selection_peer.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {


struct Value {
    Atom type = None;
    std::string bytes;  // 32-bit items as longs
};

// Reads and deletes the property in one call. The deletion matters: it tells an INCR owner to send
// the next piece. An absent property gives type None and no bytes.
Value takeProperty(Display* d, Window w, Atom property) {
    Value value;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, property, 0, 1L << 24, True, AnyPropertyType, &value.type, &format, &items, &after, &data);
    if (data) {
        // Xlib hands out 32-bit items as longs, so with 8-byte longs three atoms take 24 bytes,
        // not 12.
        const std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        value.bytes.assign(reinterpret_cast<char*>(data), items * unit);
        XFree(data);
    }
    return value;
}

// The property's value, read piecewise when its owner answered with INCR; nothing when a piece
// does not come.
std::optional<Value> receive(Display* d, Window w, Atom property) {
    Value value = takeProperty(d, w, property);
    if (value.type != atom(d, "INCR")) return value;
    // The INCR property holds only a size hint, not data. Taking it above has already told the
    // owner to begin.
    value.bytes.clear();
    XEvent event;
    for (;;) {
        auto piece = [&](XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == property &&
                   e.xproperty.state == PropertyNewValue;
        };
        if (!nextEvent(d, event, piece, 2000)) return std::nullopt;
        Value next = takeProperty(d, w, property);
        // An empty piece ends the transfer: "abc", "de" and then an empty piece give "abcde".
        if (next.bytes.empty()) return value;
        // The real type comes with the pieces; until then value.type is still INCR.
        value.type = next.type;
        value.bytes += next.bytes;
    }
}

// Asks the clipboard's owner for target into property; false when refused or not answered.
bool convert(Display* d, Window w, Atom target, Atom property) {
    // The answer arrives as a SelectionNotify event, and property None in it means the owner
    // refused. The value itself stays in the property for the caller to take.
    XConvertSelection(d, atom(d, "CLIPBOARD"), target, property, w, CurrentTime);
    XFlush(d);
    XEvent event;
    auto notice = [&](XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == w && e.xselection.target == target;
    };
    return nextEvent(d, event, notice, 2000) && event.xselection.property != None;
}

// Reads back the longs that takeProperty() stored. Bytes at the end too few for a whole long are
// dropped.
std::vector<Atom> atomsOf(const std::string& bytes) {
    std::vector<Atom> atoms;
    for (std::size_t i = 0; i + sizeof(long) <= bytes.size(); i += sizeof(long)) {
        long value = 0;
        bytes.copy(reinterpret_cast<char*>(&value), sizeof value, i);
        atoms.push_back(static_cast<Atom>(value));
    }
    return atoms;
}

}  // namespace

ClipboardManagerStandIn::ClipboardManagerStandIn(ManagerFetch fetch) : fetch_(fetch) {
    // saved() uses the connection from the caller's thread while run() uses it from its own, so
    // Xlib needs its locking, set up before the display is opened.
    XInitThreads();
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("the clipboard manager cannot open the display");
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);  // the pieces of INCR answers
    XSetSelectionOwner(display_, atom(display_, "CLIPBOARD_MANAGER"), window_, CurrentTime);
    // Waits until the server has handled the ownership request, so a client started after the
    // constructor finds the manager.
    XSync(display_, False);
    // Started last, since run() uses display_ and window_ at once.
    thread_ = std::thread([this] { run(); });
}

ClipboardManagerStandIn::~ClipboardManagerStandIn() {
    // The thread must have ended before the connection closes under it. run() looks at stop_ only
    // between requests, so a save under way is finished first.
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
}

std::map<std::string, std::string> ClipboardManagerStandIn::saved() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> byName;
    for (const auto& [target, value] : saved_) {
        char* name = XGetAtomName(display_, target);
        byName[name ? name : ""] = value.second;
        if (name) XFree(name);
    }
    return byName;
}

void ClipboardManagerStandIn::run() {
    Display* d = display_;
    while (!stop_) {
        XEvent event;
        // The short wait lets the loop notice stop_ when no requests come.
        if (!nextEvent(d, event, [](XEvent& e) { return e.type == SelectionRequest; }, 20)) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (request.selection != atom(d, "CLIPBOARD_MANAGER")) {
            serve(request);
            continue;
        }
        if (request.target != atom(d, "SAVE_TARGETS")) continue;
        // Counted before the fetch mode is looked at, so a test can see that a request came even
        // with NeverAnswers.
        ++saveRequests_;
        if (fetch_ == ManagerFetch::NeverAnswers) continue;
        // The order matters: once this window owns CLIPBOARD, the requests in save() would come
        // back to itself. The answer goes last, so the asking program learns of the end only after
        // the takeover.
        save();
        XSetSelectionOwner(d, atom(d, "CLIPBOARD"), window_, CurrentTime);
        answerSelectionRequest(d, request, request.property);
    }
}

// Fetches into a local map and swaps it in at the end. An early return leaves saved_ as it was.
void ClipboardManagerStandIn::save() {
    Display* d = display_;
    const Atom listed = atom(d, "MANAGER_TARGETS");
    if (!convert(d, window_, atom(d, "TARGETS"), listed)) return;
    std::vector<Atom> targets;
    for (Atom target : atomsOf(takeProperty(d, window_, listed).bytes))
        if (target != atom(d, "TARGETS") && target != atom(d, "MULTIPLE")) targets.push_back(target);
    std::map<Atom, std::pair<Atom, std::string>> saved;
    if (fetch_ == ManagerFetch::OneByOne) {
        // One property serves all targets, because each value is taken and deleted before the next
        // is requested.
        const Atom into = atom(d, "MANAGER_VALUE");
        for (Atom target : targets) {
            if (!convert(d, window_, target, into)) continue;
            if (std::optional<Value> value = receive(d, window_, into)) saved[target] = {value->type, value->bytes};
        }
    } else {
        // Targets A and B become A, MANAGER_VALUE_0, B, MANAGER_VALUE_1. Each needs its own
        // property, as all values are delivered under one request.
        std::vector<long> pairs;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            pairs.push_back(static_cast<long>(targets[i]));
            pairs.push_back(static_cast<long>(atom(d, ("MANAGER_VALUE_" + std::to_string(i)).c_str())));
        }
        const Atom multiple = atom(d, "MANAGER_MULTIPLE");
        XChangeProperty(d, window_, multiple, atom(d, "ATOM_PAIR"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
        if (!convert(d, window_, atom(d, "MULTIPLE"), multiple)) return;
        // The owner marks in this list what it could not convert, so it is read again rather than
        // trusting the pairs sent.
        const std::vector<Atom> answered = atomsOf(takeProperty(d, window_, multiple).bytes);
        for (std::size_t i = 0; i + 1 < answered.size(); i += 2) {
            if (answered[i + 1] == None) continue;
            if (std::optional<Value> value = receive(d, window_, answered[i + 1]))
                saved[answered[i]] = {value->type, value->bytes};
        }
    }
    // Locked only for the swap, so saved() does not wait while the owner is slow to answer.
    std::lock_guard lock(mutex_);
    saved_ = std::move(saved);
}

void ClipboardManagerStandIn::serve(const XSelectionRequestEvent& request) {
    Display* d = display_;
    // Older clients may leave the property None; the convention is then to use the target's atom
    // as the property name.
    const Atom property = request.property != None ? request.property : request.target;
    bool answered = false;
    {
        std::lock_guard lock(mutex_);
        if (request.selection == atom(d, "CLIPBOARD") && request.target == atom(d, "TARGETS")) {
            std::vector<long> list{static_cast<long>(atom(d, "TARGETS"))};
            // TARGETS was left out by save(), so it is put first here and the saved targets
            // follow.
            for (const auto& [target, value] : saved_) list.push_back(static_cast<long>(target));
            XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
            answered = true;
        } else if (auto it = saved_.find(request.target);
                   request.selection == atom(d, "CLIPBOARD") && it != saved_.end()) {
            XChangeProperty(d, request.requestor, property, it->second.first, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(it->second.second.data()),
                            static_cast<int>(it->second.second.size()));
            answered = true;
        }
    }
    // The value has to be in the property before this notice goes out. None tells the requestor
    // that it was refused.
    answerSelectionRequest(d, request, answered ? property : None);
}

}  // namespace testsupport
