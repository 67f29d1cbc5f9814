// The layer's errors reach the sink with their kind, so that a program sorts its lines without
// reading their text; a sink that hears only the text keeps working.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"
#include "platform/errors.h"
#include "platform/event_source.h"
#include "platform/workers.h"

namespace {

using namespace std::chrono_literals;
using platform::ErrorKind;

struct Heard {
    ErrorKind kind;
    std::string text;
    // Lets a test compare a whole vector of reports at once, kind and text together.
    friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this operator through the namespace of Heard and prints a failed comparison
// readably.
std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << platform::errorKindName(heard.kind) << ": " << heard.text;
}

class ErrorSink : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown must unplug it before the fixture is
        // destroyed.
        platform::setErrorSink([this](ErrorKind kind, const std::string& text) {
            // A report may come from a worker's thread while the test's thread reads the list.
            std::lock_guard lock(mutex);
            heard.push_back({kind, text});
        });
    }
    void TearDown() override { platform::setErrorSink({}); }
    std::vector<Heard> taken() {
        std::lock_guard lock(mutex);
        // Hands over the reports and leaves an empty list, so a second call returns only what came
        // in between.
        return std::exchange(heard, {});
    }
    std::mutex mutex;
    std::vector<Heard> heard;
};

TEST_F(ErrorSink, AReportCarriesItsKindAndAProgramsOwnIsOfKindProgram) {
    platform::reportError(ErrorKind::Desktop, "X error 3");
    // Without a kind the report counts as the program's own, ErrorKind::Program.
    platform::reportError("the dictionary cannot be read");
    EXPECT_EQ(taken(), (std::vector<Heard>{{ErrorKind::Desktop, "X error 3"},
                                          {ErrorKind::Program, "the dictionary cannot be read"}}));
}

TEST_F(ErrorSink, AComponentThatCannotBeLoadedIsOfKindComponent) {
    EXPECT_FALSE(platform::registerComponentLibrary("/nonexistent/folder/KEplugin.so"));
    const std::vector<Heard> errors = taken();
    // Must stop the test on a mismatch, since errors[0] below needs an element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::Component);
    EXPECT_NE(errors[0].text.find("/nonexistent/folder/KEplugin.so"), std::string::npos);
}

TEST_F(ErrorSink, AWorkerThatFailsIsOfKindWorker) {
    platform::WorkerGroup group;
    group.start([](const platform::Worker&) { throw std::runtime_error("gone"); });
    // The wait comes before taken(): the report is made on the worker's side and might not be
    // there yet. The exception ends the worker but not the group, and its what() text ends the
    // line.
    EXPECT_TRUE(group.waitForWorkers(10s));
    EXPECT_EQ(taken(), (std::vector<Heard>{{ErrorKind::Worker, "a worker thread failed: gone"}}));
}

TEST(ErrorSinkOfText, ASinkOfTheTextAloneHearsTheText) {
    std::vector<std::string> lines;
    // A callable taking one string selects the text-only form of setErrorSink. It holds a
    // reference to the local lines, so the sink is removed before the test returns.
    platform::setErrorSink([&](const std::string& text) { lines.push_back(text); });
    platform::reportError(ErrorKind::Page, "page \"x\" not loaded");
    platform::setErrorSink({});
    EXPECT_EQ(lines, std::vector<std::string>{"page \"x\" not loaded"});
}

TEST(ErrorLine, NamesTheProgramAndTheKind) {
    struct Case {
        ErrorKind kind;
        const char* line;
    };
    // The line is program, kind name and text joined by a colon and a space, with the newline
    // included, so a caller adds none.
    const Case cases[] = {
        {ErrorKind::Desktop, "zorvex: desktop: text\n"},   {ErrorKind::Component, "zorvex: component: text\n"},
        {ErrorKind::Page, "zorvex: page: text\n"},         {ErrorKind::Worker, "zorvex: worker: text\n"},
        {ErrorKind::Program, "zorvex: program: text\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::errorLine("zorvex", c.kind, "text"), c.line);
}

}  // namespace
