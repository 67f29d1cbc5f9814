#pragma once
// One running copy of a program per desktop (per X display on X11), and messages handed to it.
//
// The first copy claims the program's place; a later start finds it held and hands the running
// copy a message instead (come forward, a hotkey from the desktop's own shortcuts). The place
// goes with the process that holds it: a copy that died never blocks the next start.
// On X11 the place is a selection of the display ("_<PROGRAM>_S<screen>") owned by a window of
// the layer's connection, the message a client message to that window and the answer one back
// to the sender's window.
//
// Thread rule: window thread.
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

struct InstanceMessage {
    std::uint32_t kind = 0;  // the program's own meanings
    std::uint32_t value = 0;
    friend bool operator==(const InstanceMessage&, const InstanceMessage&) = default;
};

// Answers a message on the window thread: true when the program took it, false when it knows
// no such message.
using InstanceMessageHandler = std::function<bool(const InstanceMessage&)>;

// Claims program's place on the open desktop for this process; messages then reach handler.
// False when a running copy (this process included) holds the place, or no desktop is open.
bool claimInstance(std::string_view program, InstanceMessageHandler handler);
// Gives the place up (the program ends); nothing when this process does not hold it.
void releaseInstance(std::string_view program);

enum class InstanceAnswer {
    Taken,        // the running copy took the message
    Refused,      // it knows no such message
    NoneRunning,  // no copy holds the place (or the one that held it ended meanwhile)
    NoAnswer,     // the holder did not answer within the time allowed
};

// Hands message to the copy that holds program's place and waits up to timeoutMilliseconds for
// its answer. This process's own place answers too.
InstanceAnswer sendToInstance(std::string_view program, const InstanceMessage& message, int timeoutMilliseconds);

}  // namespace platform
