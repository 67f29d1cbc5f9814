/*
 * Checks how a Variant converts to a real, an integer and a text, and that late-bound calls never
 * let a failure out. The conversions run from a table, one row per value. The calls go first to a
 * null object and then to one whose members throw, and both must give the same empty or false
 * answers.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/automation.h"

namespace {
using platform::Variant;

// A value and what each of its three conversions must give.
struct ConversionCase {
    Variant value;
    double real;
    std::int64_t integer;
    std::string text;
};

TEST(Variant, ConvertsAsALateBoundReaderExpects) {
    // Integers are cut towards zero, not rounded: 2.75 gives 2 and -2.75 gives -2. Text is read as
    // a number first, so "3.9" gives 3, and text that is no number gives 0.
    const ConversionCase cases[] = {
        {Variant(), 0.0, 0, ""},
        {Variant(7), 7.0, 7, "7"},
        {Variant(2.75), 2.75, 2, "2.75"},
        {Variant(-2.75), -2.75, -2, "-2.75"},
        {Variant("12"), 12.0, 12, "12"},
        {Variant("3.9"), 3.9, 3, "3.9"},
        {Variant("abc"), 0.0, 0, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.value.toReal(), c.real) << c.text;
        EXPECT_EQ(c.value.toInteger(), c.integer) << c.text;
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

class Thrower : public platform::AutomationObject {
public:
    Variant get(std::string_view) override { throw std::runtime_error("boom"); }
    bool put(std::string_view, const Variant&) override { throw std::runtime_error("boom"); }
    // Throws an int, which a handler for std::exception alone would let through.
    Variant call(std::string_view, std::span<const Variant>) override { throw 42; }
};

TEST(LateBinding, FailuresAndMissingObjectsGiveEmptyValues) {
    platform::ObjectRef missing;
    EXPECT_TRUE(platform::getProperty(missing, "body").isEmpty());
    EXPECT_FALSE(platform::putProperty(missing, "src", Variant("x")));
    EXPECT_TRUE(platform::callMethod(missing, "item", {Variant(0.0)}).isEmpty());

    auto thrower = std::make_shared<Thrower>();
    EXPECT_TRUE(platform::getProperty(thrower, "body").isEmpty());
    EXPECT_FALSE(platform::putProperty(thrower, "src", Variant("x")));
    EXPECT_TRUE(platform::callMethod(thrower, "item", {Variant(0.0)}).isEmpty());
    EXPECT_TRUE(platform::invokeMember(thrower, 3).isEmpty());
}

TEST(Variant, NullObjectIsEmpty) {
    // A Variant made from a null reference counts as empty, just like one made from nothing.
    Variant v{platform::ObjectRef()};
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.toObject(), nullptr);
}

}  // namespace
