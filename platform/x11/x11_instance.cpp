/*
 * Lets one copy of a program per screen hold a place, and lets other copies send that holder a
 * small message and wait for its answer. The place is an X selection owned by a hidden window, so
 * the server itself arbitrates between processes and frees the place when the holder's connection
 * ends. A sender finds the holder's window through the selection and puts a temporary window of
 * its own in the message; the holder's event dispatch runs the handler and sends the verdict back
 * there. The places held by this process live in the BackendState, so the backend must be open.
 */
#include "x11/x11_instance.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "x11/x11_connection.h"

namespace platform::x11 {
namespace {

// The data of a message: kind, value, the sender's window for the answer.
// The data of an answer: kAnswerTaken or kAnswerRefused.
constexpr long kAnswerTaken = 1;
constexpr long kAnswerRefused = 2;

InstanceState& instances() { return state().instances; }

// Different names can meet in one selection: "my-app" and "my_app" both become "MY_APP".
std::string upper(std::string_view text) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return out;
}

// One place per screen of the display, named as the window manager's own ("WM_S0").
Atom selectionOf(std::string_view program) {
    const std::string name = "_" + upper(program) + "_S" + std::to_string(DefaultScreen(display()));
    return atom(name.c_str());
}

Atom messageAtom() { return atom("_PLATFORM_INSTANCE_MESSAGE"); }
Atom answerAtom() { return atom("_PLATFORM_INSTANCE_ANSWER"); }

Window makeWindow() {
    return XCreateWindow(display(), root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
}

// The pointer leads into the places and is good only until that entry is erased.
InstancePlace* placeOfWindow(Window window) {
    for (auto& [name, place] : instances().places)
        if (place.window == window) return &place;
    return nullptr;
}

void answer(const XClientMessageEvent& message, bool taken) {
    Display* d = display();
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.window = static_cast<Window>(message.data.l[2]);
    reply.xclient.message_type = answerAtom();
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = taken ? kAnswerTaken : kAnswerRefused;
    // The sender may have given up and gone.
    ErrorTrap trap;
    // The trap's destructor waits for the server, so a BadWindow from this send is still caught by
    // it.
    XSendEvent(d, reply.xclient.window, False, NoEventMask, &reply);
    XFlush(d);
}

bool deliverMessage(InstancePlace& place, const XClientMessageEvent& message) {
    const InstanceMessage received{static_cast<std::uint32_t>(message.data.l[0]),
                                   static_cast<std::uint32_t>(message.data.l[1])};
    // An empty handler counts as a refusal. Once the handler has run, place may be gone and must
    // not be touched.
    InstanceMessageHandler handler = place.handler;  // the handler may give the place up
    return handler && handler(received);
}

}  // namespace

bool claimInstance(std::string_view program, InstanceMessageHandler handler) {
    Display* d = display();
    if (instances().places.count(program)) return false;
    const Atom selection = selectionOf(program);
    const Window window = makeWindow();
    // Two copies started at once: the look and the claim are one step for the server.
    XGrabServer(d);
    const bool free = XGetSelectionOwner(d, selection) == None;
    if (free) XSetSelectionOwner(d, selection, window, CurrentTime);
    XUngrabServer(d);
    XSync(d, False);
    // Setting the owner reports no result, so a second look confirms that the claim took hold.
    if (!free || XGetSelectionOwner(d, selection) != window) {
        XDestroyWindow(d, window);
        XFlush(d);
        return false;
    }
    instances().places.emplace(std::string(program), InstancePlace{window, selection, std::move(handler)});
    return true;
}

void releaseInstance(std::string_view program) {
    auto& places = instances().places;
    auto found = places.find(program);
    if (found == places.end()) return;
    // The selection goes with its owner window.
    XDestroyWindow(display(), found->second.window);
    XFlush(display());
    places.erase(found);
}

// Blocks the calling thread until an answer, the holder's end or the deadline. NoneRunning means
// no holder or one that vanished; NoAnswer means the time ran out, though the holder may still act
// on the message.
InstanceAnswer sendToInstance(std::string_view program, const InstanceMessage& message, int timeoutMilliseconds) {
    Display* d = display();
    const Window owner = XGetSelectionOwner(d, selectionOf(program));
    if (owner == None) return InstanceAnswer::NoneRunning;
    const Window replyWindow = makeWindow();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = owner;
    request.xclient.message_type = messageAtom();
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(message.kind);
    request.xclient.data.l[1] = static_cast<long>(message.value);
    request.xclient.data.l[2] = static_cast<long>(replyWindow);
    {
        // The holder may end between the look and the message: its window is gone then.
        ErrorTrap trap;
        // Asked for before the message goes out, so that the holder's end is noticed at any moment
        // after it.
        XSelectInput(d, owner, StructureNotifyMask);
        XSendEvent(d, owner, False, NoEventMask, &request);
        if (trap.failed()) {
            XDestroyWindow(d, replyWindow);
            return InstanceAnswer::NoneRunning;
        }
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    InstanceAnswer result = InstanceAnswer::NoAnswer;
    bool waiting = true;
    while (waiting) {
        XEvent event;
        // The answer is looked for before the destruction, so a holder that answers and then exits
        // still counts as having answered. These checks take only events of the two windows; the
        // rest stay queued for dispatchPendingEvents().
        if (XCheckTypedWindowEvent(d, replyWindow, ClientMessage, &event) && event.xclient.message_type == answerAtom()) {
            result = event.xclient.data.l[0] == kAnswerTaken ? InstanceAnswer::Taken : InstanceAnswer::Refused;
            break;
        }
        if (XCheckTypedWindowEvent(d, owner, DestroyNotify, &event)) {
            result = InstanceAnswer::NoneRunning;
            break;
        }
        // This process's own place answers while it waits.
        if (InstancePlace* own = placeOfWindow(owner);
            own && XCheckTypedWindowEvent(d, owner, ClientMessage, &event)) {
            // The normal dispatch does not run during this loop, so a message to our own place
            // would otherwise wait until the deadline. The answer lands on replyWindow and is
            // found on the next pass.
            if (event.xclient.message_type == messageAtom()) answer(event.xclient, deliverMessage(*own, event.xclient));
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        // Sleeps in slices of at most 50 ms: with 120 ms left and a silent connection, about 50,
        // 50 and 20.
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(std::min<long long>(left, 50)));
        XEventsQueued(d, QueuedAfterReading);
    }
    {
        ErrorTrap trap;
        // Another client's window is no longer watched; the holder may be gone by now, hence the
        // trap.
        if (!placeOfWindow(owner)) XSelectInput(d, owner, NoEventMask);
        XDestroyWindow(d, replyWindow);
    }
    return result;
}

bool handleInstanceEvent(XEvent& event) {
    if (event.type == ClientMessage) {
        InstancePlace* place = placeOfWindow(event.xclient.window);
        if (!place || event.xclient.message_type != messageAtom()) return false;
        const XClientMessageEvent message = event.xclient;
        // The handler runs to its end before the answer leaves, so a slow one can outlast the
        // sender's timeout.
        answer(message, deliverMessage(*place, message));
        return true;
    }
    if (event.type == SelectionRequest) {
        if (!placeOfWindow(event.xselectionrequest.owner)) return false;
        // The place holds no data: every conversion is refused.
        XEvent refusal{};
        // The requestor waits for a SelectionNotify; one whose property is None tells it that the
        // conversion failed.
        refusal.xselection.type = SelectionNotify;
        refusal.xselection.requestor = event.xselectionrequest.requestor;
        refusal.xselection.selection = event.xselectionrequest.selection;
        refusal.xselection.target = event.xselectionrequest.target;
        refusal.xselection.property = None;
        refusal.xselection.time = event.xselectionrequest.time;
        ErrorTrap trap;
        XSendEvent(display(), refusal.xselection.requestor, False, NoEventMask, &refusal);
        return true;
    }
    if (event.type == SelectionClear) return placeOfWindow(event.xselectionclear.window) != nullptr;
    return false;
}

// Takes the display and state as arguments because closeBackendState() has already cleared the
// current backend when this runs, and display() would throw. It must come before XCloseDisplay.
void destroyInstanceWindows(Display* display, InstanceState& state) {
    for (auto& [name, place] : state.places) XDestroyWindow(display, place.window);
    state.places.clear();
}

}  // namespace platform::x11
