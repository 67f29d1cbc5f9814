// Objects created by class name: classes of the program's own and of component libraries, and
// libraries that cannot be one.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/automation.h"
#include "platform/errors.h"

namespace {
using platform::ObjectRef;
using platform::Variant;

// Answers every property read with the number given at construction, whatever name is asked for,
// so a test can tell by the value which factory made the object.
class Constant : public platform::AutomationObject {
public:
    explicit Constant(int value) : value_(value) {}
    Variant get(std::string_view) override { return value_; }
    bool put(std::string_view, const Variant&) override { return false; }
    Variant call(std::string_view, std::span<const Variant>) override { return {}; }

private:
    int value_;
};

// Error lines, collected for the test's duration.
class ErrorLines : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so it must not outlive the test; TearDown
        // replaces it with an empty one.
        platform::setErrorSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { platform::setErrorSink({}); }
    std::vector<std::string> lines;
};

using AutomationClasses = ErrorLines;

TEST_F(AutomationClasses, ARegisteredClassMakesANewObjectEachTimeAndALaterRegistrationReplacesIt) {
    platform::registerAutomationClass("Test.Constant", [] { return std::make_shared<Constant>(1); });
    ObjectRef first = platform::createAutomationObject("Test.Constant");
    ObjectRef second = platform::createAutomationObject("Test.Constant");
    ASSERT_NE(first, nullptr);
    // Both references are still held here, so the second object cannot have been given the first
    // one's address, and different pointers do mean different objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::getProperty(first, "value").toInteger(), 1);

    platform::registerAutomationClass("Test.Constant", [] { return std::make_shared<Constant>(2); });
    EXPECT_EQ(platform::getProperty(platform::createAutomationObject("Test.Constant"), "value").toInteger(), 2);
}

TEST_F(AutomationClasses, AnUnknownClassOrAFailingFactoryMakesNoObject) {
    EXPECT_EQ(platform::createAutomationObject("Test.NeverRegistered"), nullptr);
    EXPECT_EQ(platform::createAutomationObject(""), nullptr);
    // The return type is spelled out because the body only throws: without it the lambda would
    // return void and could not serve as a factory.
    platform::registerAutomationClass("Test.Throws", []() -> ObjectRef { throw std::runtime_error("no"); });
    EXPECT_EQ(platform::createAutomationObject("Test.Throws"), nullptr);
}

TEST_F(AutomationClasses, AComponentsObjectsAnswerMembersByNumberWithTheirArguments) {
    ASSERT_TRUE(platform::registerComponentLibrary(ECHO_COMPONENT));
    EXPECT_TRUE(lines.empty());
    ObjectRef echo = platform::createAutomationObject("Test.Echo");
    ASSERT_NE(echo, nullptr);

    // Member 7 joins its arguments with "|". The component turns the real into text with
    // std::to_string, which writes six decimals, so 1.5 becomes "1.500000", and the argument
    // without a value takes the default branch and becomes "empty".
    EXPECT_EQ(platform::invokeMember(echo, 7, {Variant(402), Variant("b@fef89a-000000"), Variant(1.5), Variant()})
                  .toText(),
              "402|b@fef89a-000000|1.500000|empty");
    // Texts keep their bytes, code page 936 included.
    EXPECT_EQ(platform::invokeMember(echo, 7, {Variant(std::string("\xB7\xC5\xC6\xFA\0x", 6))}).toText(),
              std::string("\xB7\xC5\xC6\xFA\0x", 6));
    // A member the component lacks, one that fails inside it, and names: all empty.
    EXPECT_TRUE(platform::invokeMember(echo, 12345).isEmpty());
    // The component catches its own exception in member 9 and returns ZX_INVOKE_FAILED, while
    // 12345 above returns ZX_INVOKE_NO_SUCH_MEMBER; the caller sees an empty value for both.
    EXPECT_TRUE(platform::invokeMember(echo, 9).isEmpty());
    EXPECT_TRUE(platform::getProperty(echo, "anything").isEmpty());
    EXPECT_TRUE(platform::callMethod(echo, "anything").isEmpty());
}

TEST_F(AutomationClasses, AComponentsObjectIsFreedWhenItsLastHolderLetsGo) {
    ASSERT_TRUE(platform::registerComponentLibrary(ECHO_COMPONENT));
    ObjectRef counter = platform::createAutomationObject("Test.Echo");
    // The count already includes counter itself and whatever else is alive, so the test compares
    // with this starting value and not with a fixed number.
    const std::int64_t before = platform::invokeMember(counter, 8).toInteger();
    {
        ObjectRef more = platform::createAutomationObject("Test.Echo");
        EXPECT_EQ(platform::invokeMember(counter, 8).toInteger(), before + 1);
    }
    // The block's end dropped the sole reference to the second object, and the count must have
    // fallen by now: the component's destroy has to run at once, not at some later time.
    EXPECT_EQ(platform::invokeMember(counter, 8).toInteger(), before);
    // A class the component names but refuses to make.
    EXPECT_EQ(platform::createAutomationObject("Test.Refuses"), nullptr);
}

TEST_F(AutomationClasses, AComponentsObjectsMayBeCalledFromSeveralThreads) {
    ASSERT_TRUE(platform::registerComponentLibrary(ECHO_COMPONENT));
    ObjectRef echo = platform::createAutomationObject("Test.Echo");
    // Each thread adds to its own element, so the counts need no lock; they are read after the
    // joins.
    std::vector<int> right(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Thread 2 in round 5 must get back "2|5". An answer mixed up with another thread's
            // call is not counted, and that thread ends below 200.
            for (int i = 0; i < 200; ++i)
                if (platform::invokeMember(echo, 7, {Variant(t), Variant(i)}).toText() ==
                    std::to_string(t) + "|" + std::to_string(i))
                    ++right[t];
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(right, std::vector<int>(4, 200));
}

TEST_F(AutomationClasses, WhatIsNoComponentIsRefusedWithALineAndRegistersNothing) {
    // One library that must be refused: what names the case in failure output, and path must turn
    // up in the error line.
    struct Refused {
        const char* what;
        std::string path;
    };
    for (const Refused& refused : {Refused{"a missing file", "/nonexistent/KEplugin.so"},
                                   Refused{"a library without the entry point", NOT_A_COMPONENT},
                                   Refused{"a file that is no library", TEST_SOURCE_FILE}}) {
        SCOPED_TRACE(refused.what);
        // Drops the line of the case before, so the count of one below belongs to this path alone.
        lines.clear();
        EXPECT_FALSE(platform::registerComponentLibrary(refused.path));
        // Stops here on a wrong count, because the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(refused.path), std::string::npos) << lines[0];
    }
}

}  // namespace
