/*
 * Constructing FakeScreenClass registers a factory under the screen class name; code that creates
 * an object by that name gets a FakeScreen, whose invoke() records the call and picks the answer.
 * The test's handle, the factory and the objects share one Shared block, guarded by its mutex. An
 * answer has to be set before the call that should get it, and a gated reading blocks its caller
 * until the test opens the gate. The destructor swaps the factory for one that yields nothing.
 */
#include "tests/console/fake_screen_component.h"

#include <map>

#include "console/plugin/component_names.h"
#include "console/question_reading/plugin_calls.h"

namespace consoletest {

void ReadingGate::open() {
    std::lock_guard lock(mutex_);
    // The flag stays set, so a gate opened before anyone waits lets later waiters straight
    // through.
    open_ = true;
    opened_.notify_all();
}

void ReadingGate::waitOpen() {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups. There is no timeout: a gate left shut holds the
    // calling thread for good.
    opened_.wait(lock, [&] { return open_; });
}

// Co-owned by the test's handle, the factory and the objects, so an object that outlives
// FakeScreenClass can still lock the mutex and lower alive in its destructor.
struct FakeScreenClass::Shared {
    mutable std::mutex mutex;
    std::vector<ScreenCall> calls;
    int made = 0;
    int alive = 0;
    std::deque<std::pair<std::string, std::shared_ptr<ReadingGate>>> readings;
    std::string standingReading;
    std::string giveUpAnswer = "-1|-1|-1";
    int dictionaryAnswer = 1;
    std::map<int, int> readingsInside;  // by object
    std::vector<std::string> overlaps;
};

namespace {

class FakeScreen : public platform::AutomationObject {
public:
    FakeScreen(std::shared_ptr<FakeScreenClass::Shared> shared, int number) : shared_(std::move(shared)), number_(number) {}
    ~FakeScreen() override {
        std::lock_guard lock(shared_->mutex);
        --shared_->alive;
    }

    platform::Variant get(std::string_view) override { return {}; }
    bool put(std::string_view, const platform::Variant&) override { return false; }
    platform::Variant call(std::string_view, std::span<const platform::Variant>) override { return {}; }

    platform::Variant invoke(int member, std::span<const platform::Variant> args) override {
        std::shared_ptr<ReadingGate> gate;
        std::string answer;
        {
            // This lock ends before the wait on the gate. Held across it, it would stop other
            // calls, and the test could not read calls() or overlaps() while a reading is inside.
            std::lock_guard lock(shared_->mutex);
            shared_->calls.push_back({number_, member, {args.begin(), args.end()}, std::this_thread::get_id()});
            // Tested before this call counts itself in. With object 1 inside a gated reading,
            // member 151 called on it adds "1:151"; the same call on object 2 adds nothing.
            if (shared_->readingsInside[number_] > 0)
                shared_->overlaps.push_back(std::to_string(number_) + ":" + std::to_string(member));
            if (member == plugin::member::kFindPicture) return shared_->giveUpAnswer;
            if (member == plugin::member::kLoadDictionary) return shared_->dictionaryAnswer;
            if (member != plugin::member::kReadText) return {};
            // Returns without raising readingsInside, so only a queued reading can be overlapped.
            if (shared_->readings.empty()) return shared_->standingReading;
            std::tie(answer, gate) = std::move(shared_->readings.front());
            shared_->readings.pop_front();
            ++shared_->readingsInside[number_];
        }
        if (gate) gate->waitOpen();
        std::lock_guard lock(shared_->mutex);
        --shared_->readingsInside[number_];
        return answer;
    }

private:
    std::shared_ptr<FakeScreenClass::Shared> shared_;
    int number_;
};

}  // namespace

FakeScreenClass::FakeScreenClass(bool refuse) : shared_(std::make_shared<Shared>()) {
    platform::registerAutomationClass(plugin::kScreenClassName,
                                      [shared = shared_, refuse]() -> platform::ObjectRef {
                                          if (refuse) return nullptr;
                                          std::lock_guard lock(shared->mutex);
                                          ++shared->alive;
                                          // made only grows, so numbers start at 1 and are not
                                          // reused once an object is gone, whereas alive falls
                                          // again.
                                          return std::make_shared<FakeScreen>(shared, ++shared->made);
                                      });
}

FakeScreenClass::~FakeScreenClass() {
    platform::registerAutomationClass(plugin::kScreenClassName, [] { return platform::ObjectRef(); });
}

std::vector<ScreenCall> FakeScreenClass::calls() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->calls;
}

std::vector<ScreenCall> FakeScreenClass::callsOf(int member) const {
    std::vector<ScreenCall> found;
    // calls() returns a copy that lives until the loop ends, so moving entries out of it leaves
    // the record intact.
    for (ScreenCall& call : calls())
        if (call.member == member) found.push_back(std::move(call));
    return found;
}

int FakeScreenClass::objectsAlive() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->alive;
}

void FakeScreenClass::queueReading(std::string cp936, std::shared_ptr<ReadingGate> gate) {
    std::lock_guard lock(shared_->mutex);
    shared_->readings.emplace_back(std::move(cp936), std::move(gate));
}

void FakeScreenClass::setStandingReading(std::string cp936) {
    std::lock_guard lock(shared_->mutex);
    shared_->standingReading = std::move(cp936);
}

void FakeScreenClass::setDictionaryAnswer(int answer) {
    std::lock_guard lock(shared_->mutex);
    shared_->dictionaryAnswer = answer;
}

std::vector<std::string> FakeScreenClass::overlaps() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->overlaps;
}

void FakeScreenClass::setGiveUpAnswer(std::string answer) {
    std::lock_guard lock(shared_->mutex);
    shared_->giveUpAnswer = std::move(answer);
}

// Quotes inside a text are not escaped, and reals get six decimals: member 11 of object 1 with the
// text ab and the real 0.5 gives 1:11("ab", 0.500000).
std::string describe(const ScreenCall& call) {
    std::string line = std::to_string(call.object) + ":" + std::to_string(call.member) + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const platform::Variant& a = call.args[i];
        if (i) line += ", ";
        switch (a.kind()) {
            case platform::Variant::Kind::Text: line += '"' + a.toText() + '"'; break;
            case platform::Variant::Kind::Real: line += std::to_string(a.toReal()); break;
            default: line += a.toText(); break;
        }
    }
    return line + ")";
}

std::vector<std::string> describe(const std::vector<ScreenCall>& calls) {
    std::vector<std::string> lines;
    for (const ScreenCall& call : calls) lines.push_back(describe(call));
    return lines;
}

}  // namespace consoletest
