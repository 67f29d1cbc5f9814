#pragma once
// A clipboard manager of the desktop, as the tests need one: its own X connection and thread,
// the owner of CLIPBOARD_MANAGER. Asked to SAVE_TARGETS, it fetches the clipboard's targets
// from their owner (one request each, or all in one MULTIPLE request), takes CLIPBOARD over
// and serves what it saved from then on.
#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "common/non_copyable.h"

namespace testsupport {

enum class ManagerFetch {
    OneByOne,     // TARGETS, then one request per target
    AllAtOnce,    // TARGETS, then one MULTIPLE request
    NeverAnswers  // takes the request and never answers it
};

class ClipboardManagerStandIn : common::NonCopyable {
public:
    // Connects to $DISPLAY and owns CLIPBOARD_MANAGER before it returns; throws
    // std::runtime_error when it cannot.
    explicit ClipboardManagerStandIn(ManagerFetch fetch = ManagerFetch::OneByOne);
    ~ClipboardManagerStandIn();

    // How many SAVE_TARGETS requests came.
    int saveRequests() const { return saveRequests_.load(); }
    // What it saved, by target name.
    std::map<std::string, std::string> saved() const;

private:
    void run();
    void save();
    void serve(const XSelectionRequestEvent& request);

    ManagerFetch fetch_;
    Display* display_ = nullptr;
    Window window_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> saveRequests_{0};
    mutable std::mutex mutex_;
    std::map<Atom, std::pair<Atom, std::string>> saved_;  // target: its type and bytes
    std::thread thread_;
};

}  // namespace testsupport
