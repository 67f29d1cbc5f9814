#pragma once
// An in-process stand-in for the screen-automation component's class "Kest.Screen", registered
// by name as the component's own would be: it records every member call with its arguments,
// the object and the thread, answers member 11 with readings the test queues (each may be held
// back until the test lets it go), member 151 and member 115 with the answers the test sets.
// Safe to call from any thread, as the component is; it does not serialise the calls on one
// object, so that a call made while another is inside shows (overlaps()).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation.h"

namespace consoletest {

struct ScreenCall {
    int object = 0;  // 1 for the first object made, 2 for the second …
    int member = 0;
    std::vector<platform::Variant> args;
    std::thread::id thread;
};

// A reading held back until opened.
class ReadingGate {
public:
    void open();
    void waitOpen();

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class FakeScreenClass {
public:
    // Registers the class; `refuse` makes a class whose objects cannot be made.
    explicit FakeScreenClass(bool refuse = false);
    // Replaces the class by one that makes no objects, so that no later console finds it.
    ~FakeScreenClass();

    std::vector<ScreenCall> calls() const;
    std::vector<ScreenCall> callsOf(int member) const;
    // Objects made and not yet destroyed.
    int objectsAlive() const;
    // Calls that began on an object while a reading (member 11) of that object was inside, as
    // "object:member".
    std::vector<std::string> overlaps() const;

    // The answer to the next member 11 call (code page 936), after the gate opens when one is
    // given; without a queued one, member 11 answers the standing reading.
    void queueReading(std::string cp936, std::shared_ptr<ReadingGate> gate = nullptr);
    void setStandingReading(std::string cp936);
    void setGiveUpAnswer(std::string answer);
    // Member 115's answer: 1 (the dictionary loaded) unless set.
    void setDictionaryAnswer(int answer);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// "object:member(arg, …)", texts quoted: a call as a line to compare.
std::string describe(const ScreenCall& call);
std::vector<std::string> describe(const std::vector<ScreenCall>& calls);

}  // namespace consoletest
