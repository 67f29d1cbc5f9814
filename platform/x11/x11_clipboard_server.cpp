#include "x11/x11_clipboard_server.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/errors.h"
#include "x11/x11_connection.h"
#include "x11/x11_latin1.h"

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Answers up to this size go whole; larger ones piecewise (INCR), in pieces of kPiece, which
// stays far below the largest request any server takes.
constexpr std::size_t kLargestWhole = std::size_t(1) << 20;
constexpr std::size_t kPiece = std::size_t(256) << 10;
// A requestor that has not taken a piece for this long has given up.
constexpr auto kAbandonedAfter = std::chrono::seconds(10);
// How often the thread looks round when nothing wakes it (abandoned transfers).
constexpr int kLookRoundMs = 1000;

// The serving connections (one per open backend); their errors never reach the layer's trap.
std::atomic<Display*> servingDisplay{nullptr};

// The answer to one request: its type and bytes (format 8), or a list of atoms (format 32).
struct Answer {
    Atom type = None;
    std::shared_ptr<const std::string> bytes;
    std::vector<long> atoms;
};

std::optional<Answer> answerFor(const OwnContent& own, const ServedAtoms& a, Atom target) {
    if (target == a.targets) {
        Answer answer{XA_ATOM, nullptr, {static_cast<long>(a.targets)}};
        if (own.text)
            for (Atom t : {a.utf8, a.text, XA_STRING}) answer.atoms.push_back(static_cast<long>(t));
        if (own.bmp) answer.atoms.push_back(static_cast<long>(a.bmp));
        return answer;
    }
    if (own.text && (target == a.utf8 || target == a.text))
        return Answer{a.utf8, std::make_shared<const std::string>(*own.text), {}};
    if (own.text && target == XA_STRING)
        return Answer{XA_STRING, std::make_shared<const std::string>(utf8ToLatin1(*own.text)), {}};
    if (own.bmp && target == a.bmp) return Answer{a.bmp, own.bmp, {}};
    return std::nullopt;
}

}  // namespace

bool isClipboardServerConnection(Display* display) { return display != nullptr && display == servingDisplay.load(); }

ClipboardServer::ClipboardServer(const std::string& displayName, const ServedAtoms& atoms) : atoms_(atoms) {
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) {
        reportError(ErrorKind::Desktop, "cannot open a second connection to \"" + displayName + "\" to serve the clipboard");
        return;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    servingDisplay = display_;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
    XFlush(display_);
    thread_ = std::thread([this] { run(); });
}

ClipboardServer::~ClipboardServer() {
    if (!display_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    servingDisplay = nullptr;
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void ClipboardServer::wake() {
    const char byte = 1;
    (void)!::write(wakeWrite_, &byte, 1);
}

void ClipboardServer::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                handle(event);
            }
            // Requestors that stopped taking pieces: their windows get back what we asked of them.
            const auto now = Clock::now();
            auto abandoned = [&](const OutgoingTransfer& t) { return now - t.lastStep > kAbandonedAfter; };
            if (std::any_of(outgoing_.begin(), outgoing_.end(), abandoned)) {
                ConnectionErrorTrap trap(display_);
                for (const OutgoingTransfer& t : outgoing_) {
                    if (!abandoned(t)) continue;
                    const bool live = std::any_of(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& o) {
                        return o.requestor == t.requestor && !abandoned(o);
                    });
                    if (!live) XSelectInput(display_, t.requestor, t.previousMask);
                }
                std::erase_if(outgoing_, abandoned);
            }
            XFlush(display_);
        }
        // Events the window thread's calls have read already sit in Xlib's queue, not on the
        // socket: those calls wake the thread through the pipe.
        pollfd watch[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        ::poll(watch, 2, kLookRoundMs);
        if (watch[1].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
    }
}

void ClipboardServer::handle(XEvent& event) {
    Display* d = display_;
    const ServedAtoms& a = atoms_;
    switch (event.type) {
    case SelectionRequest: {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (request.owner != window_) return;
        const Atom property = request.property != None ? request.property : request.target;
        bool answered = false;
        {
            ConnectionErrorTrap trap(d);
            const bool ours = request.selection == a.clipboard && own_.active;
            // Writes one answer into a property of the requestor: atoms or bytes whole, large
            // bytes piecewise.
            auto answerInto = [&](Atom into, const Answer& answer) {
                if (!answer.bytes) {
                    XChangeProperty(d, request.requestor, into, answer.type, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(answer.atoms.data()),
                                    static_cast<int>(answer.atoms.size()));
                } else if (answer.bytes->size() <= kLargestWhole) {
                    XChangeProperty(d, request.requestor, into, answer.type, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(answer.bytes->data()),
                                    static_cast<int>(answer.bytes->size()));
                } else {
                    // Added to what this connection already asks of that window, and given back
                    // at the end.
                    XWindowAttributes attributes{};
                    long previousMask =
                        XGetWindowAttributes(d, request.requestor, &attributes) ? attributes.your_event_mask : 0;
                    for (const OutgoingTransfer& t : outgoing_)
                        if (t.requestor == request.requestor) previousMask = t.previousMask;
                    XSelectInput(d, request.requestor, previousMask | PropertyChangeMask);
                    long size = static_cast<long>(std::min<std::size_t>(answer.bytes->size(), 0xFFFFFFFFu));
                    XChangeProperty(d, request.requestor, into, a.incr, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    outgoing_.push_back(OutgoingTransfer{request.requestor, into, answer.type, answer.bytes, 0,
                                                         false, previousMask, Clock::now()});
                }
            };
            if (ours && request.target == a.multiple && request.property != None) {
                // Several targets in one request, as clipboard managers ask: pairs of a target
                // and the property that takes it; a pair we cannot answer gets None.
                Atom type = None;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(d, request.requestor, property, 0, 1 << 16, False, AnyPropertyType, &type,
                                       &format, &count, &after, &data) == Success &&
                    data && format == 32) {
                    std::vector<long> list(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
                    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                        const Atom target = static_cast<Atom>(list[i]);
                        const Atom into = static_cast<Atom>(list[i + 1]);
                        std::optional<Answer> answer;
                        if (target != a.multiple && into != None) answer = answerFor(own_, a, target);
                        if (answer)
                            answerInto(into, *answer);
                        else
                            list[i + 1] = static_cast<long>(None);
                    }
                    XChangeProperty(d, request.requestor, property, type, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                    answered = true;
                }
                if (data) XFree(data);
            } else if (ours) {
                if (std::optional<Answer> answer = answerFor(own_, a, request.target)) {
                    answerInto(property, *answer);
                    answered = true;
                }
            }
            if (trap.failed()) {
                answered = false;
                std::erase_if(outgoing_, [&](const OutgoingTransfer& t) { return t.requestor == request.requestor; });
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
        ConnectionErrorTrap trap(d);  // the requestor may be gone already
        XSendEvent(d, request.requestor, False, 0, &reply);
        XFlush(d);
        return;
    }
    case SelectionClear:
        if (event.xselectionclear.window != window_) return;
        // A late notice of a loss that an ownership taken since has already undone changes nothing.
        if (XGetSelectionOwner(d, event.xselectionclear.selection) != window_) own_ = OwnContent{};
        return;
    case SelectionNotify:
        if (event.xselection.requestor == window_ && event.xselection.selection == a.manager &&
            event.xselection.target == a.saveTargets) {
            managerAnswered_ = true;  // saved, or refused: either way the manager has answered
            managerAnswer_.notify_all();
        }
        return;
    case PropertyNotify: {
        // The requestor took a piece (deleted the property): the next one, or the end.
        if (event.xproperty.window == window_) return;
        auto it = std::find_if(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& t) {
            return t.requestor == event.xproperty.window && t.property == event.xproperty.atom;
        });
        if (it == outgoing_.end() || event.xproperty.state != PropertyDelete) return;
        ConnectionErrorTrap trap(d);  // the requestor may be gone
        const bool done = it->ended;
        if (!done) {
            const std::size_t length = std::min(kPiece, it->bytes->size() - it->offset);
            XChangeProperty(d, it->requestor, it->property, it->type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(it->bytes->data() + it->offset),
                            static_cast<int>(length));
            it->offset += length;
            it->ended = length == 0;
            it->lastStep = Clock::now();
        }
        if (done || trap.failed()) {
            const Window requestor = it->requestor;
            const long previousMask = it->previousMask;
            outgoing_.erase(it);
            const bool more = std::any_of(outgoing_.begin(), outgoing_.end(),
                                          [&](const OutgoingTransfer& t) { return t.requestor == requestor; });
            if (!more) XSelectInput(d, requestor, previousMask);
        }
        XFlush(d);
        return;
    }
    default:
        return;
    }
}

bool ClipboardServer::ownsLocked() {
    if (!own_.active) return false;
    if (XGetSelectionOwner(display_, atoms_.clipboard) == window_) return true;
    own_ = OwnContent{};  // taken over; its SelectionClear is still on the way
    return false;
}

bool ClipboardServer::takeOwnership() {
    if (!display_) return false;
    bool owned = false;
    {
        std::lock_guard lock(mutex_);
        own_ = OwnContent{};
        XSetSelectionOwner(display_, atoms_.clipboard, window_, CurrentTime);
        own_.active = owned = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
    }
    wake();  // the round trip may have queued events the thread has not seen
    return owned;
}

bool ClipboardServer::owns() {
    if (!display_) return false;
    bool owned = false;
    {
        std::lock_guard lock(mutex_);
        owned = ownsLocked();
    }
    wake();
    return owned;
}

OwnContent ClipboardServer::content() {
    std::lock_guard lock(mutex_);
    return own_;
}

bool ClipboardServer::addText(std::string utf8) {
    std::lock_guard lock(mutex_);
    if (!own_.active) return false;
    own_.text = std::move(utf8);
    return true;
}

bool ClipboardServer::addPicture(common::Picture picture, std::shared_ptr<const std::string> bmp) {
    std::lock_guard lock(mutex_);
    if (!own_.active) return false;
    own_.picture = std::move(picture);
    own_.bmp = std::move(bmp);
    return true;
}

void ClipboardServer::handToManager(std::chrono::milliseconds limit) {
    if (!display_) return;
    std::unique_lock lock(mutex_);
    if (!ownsLocked() || XGetSelectionOwner(display_, atoms_.manager) == None) {
        lock.unlock();
        wake();
        return;
    }
    // The targets worth saving: what we serve, without the list itself.
    std::vector<long> targets;
    if (std::optional<Answer> offered = answerFor(own_, atoms_, atoms_.targets))
        for (long target : offered->atoms)
            if (static_cast<Atom>(target) != atoms_.targets) targets.push_back(target);
    XChangeProperty(display_, window_, atoms_.saveProperty, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    managerAnswered_ = false;
    XConvertSelection(display_, atoms_.manager, atoms_.saveTargets, atoms_.saveProperty, window_, CurrentTime);
    XFlush(display_);
    wake();
    // The thread serves the manager's requests meanwhile.
    managerAnswer_.wait_for(lock, limit, [&] { return managerAnswered_; });
}

}  // namespace platform::x11
