// The component's members through the layer (createAutomationObject, invokeMember) on the memory
// desktop: binding, reading only the asked rectangle, the picture search, text, release, and
// calls from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/bmp.h"
#include "console/plugin/giveup_picture.h"
#include "memory/memory_desktop.h"
#include "memory/memory_entries.h"
#include "memory/memory_screen.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "tests/plugin/component_fixture.h"
#include "tests/plugin/recogniser_fixture.h"

namespace {
using namespace plugin::testing;
using platform::ObjectRef;
using platform::Variant;
using platform::WindowHandle;

// The game window of the web edition: its question area and give-up rectangle.
constexpr int kQuestion[4] = {402, 138, 595, 160};
constexpr int kGiveUp[4] = {595, 135, 647, 161};

class Component : public ::testing::Test {
protected:
    void SetUp() override {
        platform::closeBackend();
        platform::memory::openDesktop();
        registerComponent();
        object = newScreenObject();
        ASSERT_NE(object, nullptr);
        configure(object, data.path());
    }
    void TearDown() override {
        platform::setErrorSink({});
        object.reset();
        platform::closeBackend();
    }

    // A game window at (left, top) of the screen, showing the question field.
    WindowHandle showGame(int left, int top) {
        WindowHandle w = platform::memory::desktop().createWindow(0, "MacromediaFlashPlayerActiveX");
        platform::memory::moveWindow(w, left, top, 900, 600);
        platform::memory::showOnScreen(left, top, filled(900, 600, kField));
        return w;
    }
    // Shows a picture at window pixels (x, y) of a window placed at (left, top).
    static void showIn(int left, int top, int x, int y, const common::Picture& picture) {
        platform::memory::showOnScreen(left + x, top + y, picture);
    }

    DataFolder data;
    ObjectRef object;
};

TEST_F(Component, TheGiveUpButtonIsFoundInTheBoundWindowsPixels) {
    const WindowHandle game = showGame(100, 50);
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    EXPECT_EQ(findGiveUp(object, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]), "-1|-1|-1");
    showIn(100, 50, 600, 140, plugin::drawGiveUpButton());
    EXPECT_EQ(findGiveUp(object, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]), "0|600|140");
    // The index is the picture's place in the list of names; a missing name takes a place too.
    EXPECT_EQ(call(object, 151, {595, 135, 647, 161, "missing.bmp|other.bmp|giveup.bmp", "000000", 1.0, 2}).toText(),
              "2|600|140");
}

TEST_F(Component, APictureFileWrittenAnewIsFoundAsItIsNow) {
    // The player marks the give-up button again: the same file, by its full path, now shows
    // another button.
    const WindowHandle game = showGame(0, 0);
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    const common::Picture first = filled(12, 8, 0x2040c0), second = filled(10, 6, 0x20c040);
    const std::string marked = data.path() + "/marked_button.bmp";
    common::writeBmpFile(marked, first);
    showIn(0, 0, 50, 60, first);
    showIn(0, 0, 150, 60, second);
    auto find = [&] { return call(object, 151, {0, 0, 300, 200, marked, "000000", 1.0, 0}).toText(); };
    EXPECT_EQ(find(), "0|50|60");
    common::writeBmpFile(marked + ".new", second);
    std::filesystem::rename(marked + ".new", marked);
    EXPECT_EQ(find(), "0|150|60");
    std::filesystem::remove(marked);
    EXPECT_EQ(find(), "-1|-1|-1") << "a picture that is gone is not looked for";
}

TEST_F(Component, OnlyTheAskedRectangleIsSearched) {
    const WindowHandle game = showGame(100, 50);
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    showIn(100, 50, 600, 140, plugin::drawGiveUpButton());
    struct Case {
        int x1, y1, x2, y2;
        const char* answer;
    };
    for (const Case& c : {Case{600, 140, 630, 156, "0|600|140"}, Case{601, 140, 647, 161, "-1|-1|-1"},
                          Case{595, 135, 629, 161, "-1|-1|-1"}, Case{595, 141, 647, 161, "-1|-1|-1"},
                          Case{0, 0, 900, 600, "0|600|140"}, Case{600, 140, 600, 156, "-1|-1|-1"}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        EXPECT_EQ(findGiveUp(object, c.x1, c.y1, c.x2, c.y2), c.answer);
    }
}

TEST_F(Component, TheDirectionChoosesAmongSeveralButtonsAndTheToleranceAndSimilarityAreTheCallers) {
    const WindowHandle game = showGame(0, 0);
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    const common::Picture button = plugin::drawGiveUpButton();
    showIn(0, 0, 100, 100, button);
    showIn(0, 0, 200, 100, button);
    showIn(0, 0, 100, 200, button);
    struct Case {
        std::int64_t direction;
        const char* answer;
    };
    for (const Case& c : {Case{0, "0|100|100"}, Case{1, "0|100|200"}, Case{2, "0|200|100"}, Case{3, "0|100|200"}})
        EXPECT_EQ(findGiveUp(object, 90, 90, 260, 230, c.direction), c.answer) << c.direction;

    // A button shown a little lighter, and with a few pixels covered.
    common::Picture lighter = button;
    for (int y = 0; y < lighter.height(); ++y)
        for (int x = 0; x < lighter.width(); ++x) lighter.setPixel(x, y, lighter.pixel(x, y) + 0x030303);
    showIn(0, 0, 400, 300, lighter);
    auto find = [&](const char* tolerance, double similarity) {
        return call(object, 151, {390, 290, 450, 330, "giveup.bmp", tolerance, similarity, 2}).toText();
    };
    EXPECT_EQ(find("000000", 1.0), "-1|-1|-1");
    EXPECT_EQ(find("030303", 1.0), "0|400|300");
    showIn(0, 0, 400, 300, filled(3, 2, 0x000000));
    EXPECT_EQ(find("030303", 1.0), "-1|-1|-1");
    EXPECT_EQ(find("030303", 0.98), "0|400|300");
    EXPECT_EQ(find("not a tolerance", 1.0), "-1|-1|-1");
}

TEST_F(Component, TextIsReadInTheRectangleOnlyInCodePage936) {
    const WindowHandle game = showGame(100, 50);
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    EXPECT_EQ(readText(object, kQuestion[0], kQuestion[1], kQuestion[2], kQuestion[3]), "");
    showIn(100, 50, 410, 145, drawnText(cp936("题A题")));
    showIn(100, 50, 380, 145, drawnText("A"));  // left of the question area
    EXPECT_EQ(readText(object, kQuestion[0], kQuestion[1], kQuestion[2], kQuestion[3]), cp936("题A题"));
    // A rectangle that cuts the last character leaves it out.
    EXPECT_EQ(readText(object, kQuestion[0], kQuestion[1], 410 + 8 + 6 + 3, kQuestion[3]), cp936("题A"));
    // A colour description that is none reads nothing.
    EXPECT_EQ(call(object, 11, {402, 138, 595, 160, "b@fefg9a", 1.0}).toText(), "");
}

TEST_F(Component, BindingAHandleThatIsNoWindowOrModesThatAreNotOursFailsQuietlyAndLeavesNothingBound) {
    const WindowHandle game = showGame(100, 50);
    showIn(100, 50, 600, 140, plugin::drawGiveUpButton());
    std::vector<std::string> errors;
    platform::setErrorSink([&](const std::string& line) { errors.push_back(line); });
    struct Case {
        const char* what;
        std::vector<Variant> args;
    };
    const std::vector<Case> cases{
        {"no window", {Variant(0), "gdi", "windows", "windows", 0}},
        {"a stale handle", {Variant(std::int64_t(game) + 1000), "gdi", "windows", "windows", 0}},
        {"a negative handle", {Variant(-1), "gdi", "windows", "windows", 0}},
        {"a handle wider than 32 bits", {Variant((std::int64_t(1) << 32) + game), "gdi", "windows", "windows", 0}},
        {"another display mode", {Variant(std::int64_t(game)), "dx", "windows", "windows", 0}},
        {"another mode", {Variant(std::int64_t(game)), "gdi", "windows", "windows", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(bindTo(object, game).toInteger(), 1);
        EXPECT_EQ(platform::invokeMember(object, 169, c.args).toInteger(), 0);
        EXPECT_EQ(findGiveUp(object, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]), "-1|-1|-1");
        EXPECT_EQ(readText(object, kQuestion[0], kQuestion[1], kQuestion[2], kQuestion[3]), "");
    }
    // Member 59 with 0 keeps failures quiet; with 1 each is told through the error sink.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(call(object, 59, {1}).toInteger(), 1);
    EXPECT_EQ(bindTo(object, 0).toInteger(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no window"), std::string::npos) << errors[0];
}

TEST_F(Component, AnUnboundReleasedOrVanishedWindowReadsNothing) {
    const WindowHandle game = showGame(100, 50);
    showIn(100, 50, 600, 140, plugin::drawGiveUpButton());
    showIn(100, 50, 410, 145, drawnText(cp936("题A")));
    auto answers = [&] {
        return findGiveUp(object, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]) + " " +
               readText(object, kQuestion[0], kQuestion[1], kQuestion[2], kQuestion[3]);
    };
    const std::string seen = "0|600|140 " + cp936("题A");
    const std::string nothing = "-1|-1|-1 ";

    EXPECT_EQ(answers(), nothing) << "never bound";
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    EXPECT_EQ(answers(), seen);
    EXPECT_EQ(call(object, 39).toInteger(), 1);
    EXPECT_EQ(answers(), nothing) << "unbound";

    // Released, the object is as new: no binding, no folder, no dictionary.
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    EXPECT_EQ(call(object, 1).toInteger(), 1);
    EXPECT_EQ(answers(), nothing) << "released";
    ASSERT_EQ(bindTo(object, game).toInteger(), 1);
    EXPECT_EQ(answers(), nothing) << "released and bound again";
    configure(object, data.path());
    EXPECT_EQ(answers(), seen) << "configured again";

    platform::memory::desktop().destroyWindow(game);
    EXPECT_EQ(answers(), nothing) << "window gone";
    EXPECT_TRUE(call(object, 4242).isEmpty());
}

TEST_F(Component, TheDataFolderAndTheDictionaryReportWhetherTheyCanBeUsed) {
    const ObjectRef fresh = newScreenObject();
    EXPECT_EQ(call(fresh, 115, {0, "kestDMtext.txt"}).toInteger(), 0) << "no folder yet";
    EXPECT_EQ(call(fresh, 10, {data.path() + "/nothing-here"}).toInteger(), 0);
    EXPECT_EQ(call(fresh, 10, {data.path()}).toInteger(), 1);
    EXPECT_EQ(call(fresh, 115, {0, "missing.txt"}).toInteger(), 0);
    EXPECT_EQ(call(fresh, 115, {0, "giveup.bmp"}).toInteger(), 0) << "not a dictionary";
    EXPECT_EQ(call(fresh, 115, {10, "kestDMtext.txt"}).toInteger(), 0) << "no such dictionary number";
    EXPECT_EQ(call(fresh, 115, {0, data.path() + "/kestDMtext.txt"}).toInteger(), 1);
}

// The console's worker threads and window thread call one object at once: binding again,
// looking for the button and reading, with no lock of their own. Two windows show the button at
// different places; every answer is one window's whole answer, never that of a half-made binding.
TEST_F(Component, CallsFromSeveralThreadsAtOnceSeeWholeBindings) {
    const WindowHandle first = showGame(0, 0);
    const WindowHandle second = showGame(950, 0);
    showIn(0, 0, 600, 140, plugin::drawGiveUpButton());
    showIn(950, 0, 610, 145, plugin::drawGiveUpButton());
    showIn(0, 0, 410, 145, drawnText(cp936("题A")));
    showIn(950, 0, 410, 145, drawnText(cp936("A题")));
    ASSERT_EQ(bindTo(object, first).toInteger(), 1);
    const ObjectRef other = newScreenObject();
    configure(other, data.path());
    ASSERT_EQ(bindTo(other, second).toInteger(), 1);

    constexpr int kReadsEach = 100, kBindsAtLeast = 50;
    std::atomic<int> readersDone{0}, wrong{0}, binds{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; readersDone < 2; ++i, ++binds) bindTo(object, i % 2 ? second : first);
    });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            // Reading on until the binder has bound again a good many times as well.
            for (int i = 0; i < kReadsEach || binds < kBindsAtLeast; ++i) {
                const std::string found = findGiveUp(object, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]);
                if (found != "0|600|140" && found != "0|610|145") ++wrong;
                const std::string text = readText(object, kQuestion[0], kQuestion[1], kQuestion[2], kQuestion[3]);
                if (text != cp936("题A") && text != cp936("A题")) ++wrong;
            }
            ++readersDone;
        });
    threads.emplace_back([&] {
        // The second object at the same time, bound throughout.
        while (readersDone < 2)
            if (findGiveUp(other, kGiveUp[0], kGiveUp[1], kGiveUp[2], kGiveUp[3]) != "0|610|145") ++wrong;
    });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    call(object, 39);
    call(other, 39);
}

}  // namespace
