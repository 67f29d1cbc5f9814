#pragma once
// One table of cases per facility of the layer, run by both the memory and the X11 test
// program of that facility: what a backend must do, written once. A case talks to the layer
// through its public calls and to the desktop under test through a TestDesktop, which plays the
// user and the other programs (a window of another program, a key press, the mouse moved by
// hand). Each program says which desktop runs the table:
//
//   CONTRACT_ON(Memory, Windows, contract::MemoryTestDesktop, contract::windowsCases());
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/picture.h"
#include "platform/types.h"

namespace contract {

class TestDesktop {
public:
    virtual ~TestDesktop() = default;

    // A window of another program: a child of parent (0: a top-level window), with a class
    // name, a UTF-8 title and a process id where they are not empty / 0. Destroyed with the
    // desktop at the end of the case at the latest.
    virtual platform::WindowHandle makeWindow(platform::WindowHandle parent, const std::string& className = {},
                                              const std::string& title = {}, std::uint32_t processId = 0) = 0;
    // A shown window of another program filled with one colour (0x00BBGGRR): a child of parent
    // at (left, top) of it, or a top-level window (parent 0) placed at (left, top) of the screen,
    // framed by the window manager where one runs. Returns once it shows.
    virtual platform::WindowHandle showWindow(platform::WindowHandle parent, int left, int top, int width,
                                              int height, common::Colour colour,
                                              const std::string& className = {}) = 0;
    // Destroys the window and its children, as its program would.
    virtual void destroyWindow(platform::WindowHandle window) = 0;

    // The user pressing a key combination (modifiers and virtual key as in platform/hotkeys.h);
    // returns once the layer has had its chance to deliver it.
    virtual void pressKeys(std::uint32_t modifiers, std::uint32_t virtualKey) = 0;
    // Another program holding a key combination, and letting it go.
    virtual void holdKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) = 0;
    virtual void releaseKeysElsewhere(std::uint32_t modifiers, std::uint32_t virtualKey) = 0;
    // The keyboard map changes (a layout switch): virtualKey moves to another key, or no key
    // gives it any more. Returns once the layer has had its chance to see the change; the first
    // map is back when the desktop is destroyed.
    virtual void moveKeyInKeymap(std::uint32_t virtualKey) = 0;
    virtual void takeKeyOffKeymap(std::uint32_t virtualKey) = 0;

    // The user moving the mouse by hand.
    virtual void placeCursor(platform::Point p) = 0;
    // Whether the desktop shows the left button down, after every input the layer sent so far.
    virtual bool leftButtonDown() = 0;
    // The size the desktop's screen has.
    virtual platform::Point screenExtent() const = 0;
    // Something on the screen shows a colour (0x00BBGGRR) in a rectangle.
    virtual void showColour(int left, int top, int width, int height, common::Colour colour) = 0;

    // A program that startProgram finds under this bare file name.
    virtual void provideProgram(const std::string& fileName) = 0;
};

struct Case {
    const char* name;
    void (*run)(TestDesktop& desktop);
};

// The tables, one per facility.
const std::vector<Case>& windowsCases();
const std::vector<Case>& hotkeyCases();
const std::vector<Case>& instanceCases();
const std::vector<Case>& inputCases();
const std::vector<Case>& screenCases();
const std::vector<Case>& processCases();
const std::vector<Case>& clipboardCases();
const std::vector<Case>& windowPixelsCases();
const std::vector<Case>& windowAtPointCases();

// A facility's cases are written in the unnamed namespace of its file, each named once, where it
// is defined, and listed in the order they stand; the file's table function returns caseTable():
//
//   CONTRACT_CASE(FindsTopLevelWindowsByClassAndTitle) { ... desktop.makeWindow(...) ... }
//
// The table lives in an unnamed namespace, so each source file has a table of its own (a test
// program may run the tables of several files).
namespace {
inline std::vector<Case>& caseTable() {
    static std::vector<Case> cases;
    return cases;
}
}  // namespace

inline bool listCase(std::vector<Case>& table, const Case& c) {
    table.push_back(c);
    return true;
}

// A fresh desktop for each case.
template <class Desktop>
class Contract : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { desktop = std::make_unique<Desktop>(); }
    void TearDown() override { desktop.reset(); }
    std::unique_ptr<Desktop> desktop;
};

// Test names and failure output show a case by its name.
inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

inline std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

}  // namespace contract

// Defines a case named Name (its test name) and lists it in this file's caseTable().
#define CONTRACT_CASE(Name)                                                                       \
    void Name(TestDesktop& desktop);                                                              \
    [[maybe_unused]] const bool Name##Listed = ::contract::listCase(caseTable(), {#Name, &Name}); \
    void Name([[maybe_unused]] TestDesktop& desktop)

// Runs a facility's table on one backend's desktop: tests named Backend/FacilityOnBackend.Holds/Case.
#define CONTRACT_ON(Backend, Facility, DesktopType, cases)                        \
    using Facility##On##Backend = ::contract::Contract<DesktopType>;              \
    TEST_P(Facility##On##Backend, Holds) { GetParam().run(*desktop); }            \
    INSTANTIATE_TEST_SUITE_P(Backend, Facility##On##Backend, ::testing::ValuesIn(cases), ::contract::caseName)
