/*
 * Acts as a second X client that owns the CLIPBOARD selection or reads it. own stores the content
 * under a lock and claims the selection on display_, and serveLoop answers the requests that
 * arrive there from its own thread. read runs on the caller's thread over a second connection, so
 * the two never take each other's events. Content above the chunk size travels by the INCR
 * protocol, where writing and deleting one property takes turns between the two sides.
 */
#include "tests/support/selection_peer.h"

#include <X11/Xatom.h>
#include <chrono>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {
// Guards content_, incrChunk_ and pieces_, which own writes and the serving thread copies; one
// lock serves all peers of the process.
std::mutex contentMutex;

}  // namespace

SelectionPeer::SelectionPeer() {
    // display_ is used by two threads: own and disown call on it while serveLoop reads its events.
    XInitThreads();
    display_ = XOpenDisplay(nullptr);
    reader_ = XOpenDisplay(nullptr);
    if (!display_ || !reader_) throw std::runtime_error("the selection peer cannot open the display");
    // Neither window is ever mapped; they only stand for the owner and the requestor in the
    // protocol.
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    readerWindow_ = XCreateSimpleWindow(reader_, DefaultRootWindow(reader_), 0, 0, 1, 1, 0, 0, 0);
    XSync(display_, False);
    XSync(reader_, False);
    // Started last, since the loop uses display_ at once.
    thread_ = std::thread([this] { serveLoop(); });
}

SelectionPeer::~SelectionPeer() {
    // An idle loop looks at stop_ about every 20 ms. The join must come before the connections
    // close, because the thread still uses display_.
    stop_ = true;
    thread_.join();
    XCloseDisplay(reader_);
    XCloseDisplay(display_);
}

void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    // With an event mask of 0 the server sends the event to the client that created the
    // requestor's window.
    XSendEvent(display, request.requestor, False, 0, &reply);
    XFlush(display);
}

void SelectionPeer::own(std::map<std::string, std::string> content, std::size_t incrChunk, Pieces pieces) {
    {
        // The content is in place before the claim, so the first request after it already finds
        // the new bytes.
        std::lock_guard lock(contentMutex);
        content_ = std::move(content);
        incrChunk_ = incrChunk;
        pieces_ = pieces;
    }
    XSetSelectionOwner(display_, atom(display_, "CLIPBOARD"), window_, CurrentTime);
    // Waits until the server has handled the claim, so a caller may let another client ask right
    // after own returns.
    XSync(display_, False);
}

void SelectionPeer::disown() {
    XSetSelectionOwner(display_, atom(display_, "CLIPBOARD"), None, CurrentTime);
    XSync(display_, False);
}

void SelectionPeer::serveLoop() {
    Display* d = display_;
    while (!stop_) {
        XEvent event;
        if (!nextEvent(d, event, [](XEvent& e) { return e.type == SelectionRequest; }, 20)) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        // Older clients may name no property; by convention the target's atom then serves as the
        // property.
        Atom property = request.property != None ? request.property : request.target;
        char* targetName = XGetAtomName(d, request.target);
        std::string target = targetName ? targetName : "";
        if (targetName) XFree(targetName);

        std::map<std::string, std::string> content;
        std::size_t chunk = 0;
        Pieces pieces = Pieces::Honest;
        {
            // Works on a copy, so a long transfer neither holds the lock nor changes when own is
            // called midway.
            std::lock_guard lock(contentMutex);
            content = content_;
            chunk = incrChunk_;
            pieces = pieces_;
        }
        bool answered = true;
        bool incremental = false;
        std::string bytes;
        if (target == "TARGETS") {
            // Xlib takes format 32 data as an array of long, even where a long has 64 bits.
            std::vector<long> list{static_cast<long>(atom(d, "TARGETS"))};
            for (const auto& [name, _] : content) list.push_back(static_cast<long>(atom(d, name)));
            XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
        } else if (auto it = content.find(target); it != content.end()) {
            bytes = it->second;
            // Content of exactly the chunk size still goes whole: with a chunk of 4, 4 bytes are
            // sent at once and 10 bytes go as 4, 4, 2 and an empty piece.
            if (chunk && bytes.size() > chunk) {
                incremental = true;
                long size = pieces == Pieces::AnnouncingHugeSize ? 300L << 20 : static_cast<long>(bytes.size());
                // Asked for before the INCR mark is written, else the requestor's deletion of it
                // could pass unnoticed.
                XSelectInput(d, request.requestor, PropertyChangeMask);
                XChangeProperty(d, request.requestor, property, atom(d, "INCR"), 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
            } else {
                XChangeProperty(d, request.requestor, property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
            }
        } else {
            answered = false;
        }
        answerSelectionRequest(d, request, answered ? property : None);
        if (!incremental) continue;
        // Each piece follows the requestor's deletion of the previous one; an empty piece ends.
        Window requestor = request.requestor;
        auto deleted = [&](XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == requestor &&
                   e.xproperty.atom == property && e.xproperty.state == PropertyDelete;
        };
        for (std::size_t offset = 0; !stop_; offset += chunk) {
            // A requestor that deletes nothing for 2 seconds is given up, so the loop can serve
            // others again.
            if (!nextEvent(d, event, deleted, 2000)) break;
            // Wrapping keeps the offset below the size, so the length never reaches 0: with 10
            // bytes and a chunk of 4 the offsets run 0, 4, 8, 2, 6, 0.
            if (pieces == Pieces::Endless) offset %= bytes.size();
            std::size_t length = offset < bytes.size() ? std::min(chunk, bytes.size() - offset) : 0;
            XChangeProperty(d, requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data() + std::min(offset, bytes.size())),
                            static_cast<int>(length));
            XFlush(d);
            if (length == 0) break;
        }
        XSelectInput(d, requestor, NoEventMask);
    }
}

std::optional<std::string> SelectionPeer::read(const std::string& target, void (*pump)(), int timeoutMs) {
    Display* d = reader_;
    Atom property = atom(d, "PEER_SELECTION");
    XConvertSelection(d, atom(d, "CLIPBOARD"), atom(d, target), property, readerWindow_, CurrentTime);
    XFlush(d);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    XEvent event;
    while (!XCheckTypedWindowEvent(d, readerWindow_, SelectionNotify, &event)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Lets the caller run its own event loop, needed when the selection's owner lives on this
        // very thread.
        if (pump) pump();
        pollfd watch{ConnectionNumber(d), POLLIN, 0};
        poll(&watch, 1, 2);
    }
    if (event.xselection.property == None) return std::nullopt;
    auto take = [&](Atom* typeOut) -> std::string {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 64 MiB is read. True deletes the property once
        // it is read to its end, which is also what asks an INCR owner for the next piece.
        XGetWindowProperty(d, readerWindow_, property, 0, 1L << 24, True, AnyPropertyType, &type, &format, &items,
                           &after, &data);
        std::string bytes;
        if (data) {
            // Format 32 items come back as longs, so their size here is that of a long and not 4
            // bytes.
            std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
            bytes.assign(reinterpret_cast<char*>(data), items * unit);
            XFree(data);
        }
        if (typeOut) *typeOut = type;
        return bytes;
    };
    // Piece notices must be asked for before the INCR mark is taken (its deletion starts them).
    XSelectInput(d, readerWindow_, PropertyChangeMask);
    Atom type = None;
    std::string bytes = take(&type);
    if (type != atom(d, "INCR")) {
        XSelectInput(d, readerWindow_, NoEventMask);
        return bytes;
    }
    // The INCR property held only the announced size, which is no part of the content.
    bytes.clear();
    for (;;) {
        bool arrived = false;
        while (!arrived) {
            // take's own deletions raise notices too; only a new value counts as a piece.
            while (XCheckTypedWindowEvent(d, readerWindow_, PropertyNotify, &event))
                arrived |= event.xproperty.atom == property && event.xproperty.state == PropertyNewValue;
            if (arrived) break;
            // The one deadline covers the whole transfer and does not start again with each piece.
            if (std::chrono::steady_clock::now() >= deadline) {
                XSelectInput(d, readerWindow_, NoEventMask);
                return std::nullopt;
            }
            if (pump) pump();
            pollfd watch{ConnectionNumber(d), POLLIN, 0};
            poll(&watch, 1, 2);
        }
        std::string piece = take(nullptr);
        if (piece.empty()) break;
        bytes += piece;
    }
    XSelectInput(d, readerWindow_, NoEventMask);
    return bytes;
}

}  // namespace testsupport
