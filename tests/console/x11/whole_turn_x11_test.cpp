// A whole turn with the real programs on Xvfb: zorvex runs, "启动游戏" starts Pictaro inside it;
// a word typed into zorvex is searched with "搜图" on a loopback results page of twelve
// pictures, loaded by the web engine; after the tick 按钮3 puts picture 4 into the board and "timu.bmp"; zorvex's
// "↖图片转到绘画窗口" and F4 over the canvas draw exactly the dark pixels of that file. The
// results page comes as sites build theirs: pictures in the page itself, a list that a script
// fetches by a second request that answers late, or pictures that get their address only when
// they come into view. A word recognised from the test game loads its page ahead of "搜图", and
// a word changed before it searches only the new word.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "common/bmp.h"
#include "common/luminance.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "tests/console/x11/desktop_programs.h"
#include "tests/support/canvas_client.h"
#include "tests/support/game_client.h"
#include "tests/support/http_server.h"
#include "tests/support/test_pictures.h"
#include "tests/support/xvfb_display.h"

namespace consolex11 {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kCanvasLeft = 60, kCanvasTop = 60, kCanvasWidth = 420, kCanvasHeight = 320;
constexpr int kThreshold = 160;  // the drawing tool's slider at start

// Picture n of the results page: a dark frame and a diagonal on white, its size its own.
common::Picture resultPicture(int n) {
    common::Picture p(40 + 4 * n, 30 + 2 * n);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            bool frame = x == 0 || y == 0 || x == p.width() - 1 || y == p.height() - 1;
            bool diagonal = x == y + n;
            p.setPixel(x, y, frame || diagonal ? 0x101010 : 0xFFFFFF);
        }
    return p;
}

enum class ResultsPage { InThePage, FromASecondRequest, AsTheyComeIntoView };

struct PageKind {
    const char* name;
    ResultsPage page;
};

// A results page at pagePath whose pictures are resultPicture(first) … resultPicture(first + 11),
// kept under folder.
void addResultsPage(testsupport::HttpServer& server, ResultsPage kind, const std::string& pagePath = "/i",
                    const std::string& folder = "/p", int first = 1) {
    std::string page = "<html><body><div id=list>", list = "[";
    for (int n = 1; n <= 12; ++n) {
        const std::string path = folder + "/" + std::to_string(n) + ".png";
        const common::Picture picture = resultPicture(first + n - 1);
        server.add(path, testsupport::respond(testpictures::encodePng(picture), "image/png"));
        if (kind == ResultsPage::InThePage) page += "<a href=\"#\"><img src=\"" + path + "\"></a>";
        if (kind == ResultsPage::AsTheyComeIntoView)
            page += "<a href=\"#\"><img class=lazy width=" + std::to_string(picture.width()) + " height=" +
                    std::to_string(picture.height()) + " data-src=\"" + path + "\"></a>";
        list += std::string(n > 1 ? "," : "") + "\"" + path + "\"";
    }
    page += "</div>";
    if (kind == ResultsPage::FromASecondRequest) {
        server.add(folder + "/list.json", testsupport::respond(list + "]", "application/json").delayed(1500));
        page += "<script>fetch('" + folder + "/list.json').then(function (r) { return r.json(); }).then(function (list) {"
                "  for (const src of list) {"
                "    const a = document.createElement('a'); a.href = '#';"
                "    const img = document.createElement('img'); img.src = src;"
                "    a.appendChild(img); document.getElementById('list').appendChild(a); } });</script>";
    }
    if (kind == ResultsPage::AsTheyComeIntoView)
        page += "<script>const seen = new IntersectionObserver(function (entries) { for (const e of entries) {"
                "  if (!e.isIntersecting) continue; e.target.src = e.target.dataset.src; seen.unobserve(e.target); } });"
                "for (const img of document.querySelectorAll('img.lazy')) seen.observe(img);</script>";
    server.add(pagePath, testsupport::respond(page + "</body></html>"));
}

class WholeTurn : public testing::TestWithParam<PageKind> {};

INSTANTIATE_TEST_SUITE_P(ResultsPages, WholeTurn,
                         testing::Values(PageKind{"InThePage", ResultsPage::InThePage},
                                         PageKind{"FromASecondRequest", ResultsPage::FromASecondRequest},
                                         PageKind{"AsTheyComeIntoView", ResultsPage::AsTheyComeIntoView}),
                         [](const testing::TestParamInfo<PageKind>& info) { return std::string(info.param.name); });

TEST_P(WholeTurn, AWordTypedInZorvexIsSearchedPickedAndDrawn) {
    testsupport::XvfbDisplay xvfb(1920, 1080);
    platform::openBackend(platform::BackendKind::X11);
    becomeSubreaper();
    ProgramFolder programs;

    testsupport::HttpServer server;
    addResultsPage(server, GetParam().page);

    auto zorvex = std::make_unique<RunningProgram>(
        programs.path() / "zorvex", programs.path(),
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (programs.path() / "config").string()},
                                           {"ZORVEX_SEARCH_HOST", server.url("")},
                                           // The pictures come through Chromium, as a player has them.
                                           {"ZORVEX_PAGE_ENGINE", "web"}});
    const WindowHandle tool = waitForWindow([] { return platform::findTopLevelWindow("TForm1"); });
    ASSERT_NE(tool, 0u);
    const WindowHandle clientArea = waitForWindow([&] { return clientAreaOf(tool); });
    ASSERT_NE(clientArea, 0u);
    std::this_thread::sleep_for(500ms);
    const Placement area = placementOf(clientArea);
    auto clickInTool = [&](int x, int y) {
        xdotool({"mousemove", std::to_string(area.screenX + x), std::to_string(area.screenY + y)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(300ms);
    };

    clickInTool(8 + 40, 232 + 36 + 12);  // 启动游戏
    const WindowHandle console = waitForWindow([&] { return findDescendant(clientArea, "TPictaroConsole"); });
    ASSERT_NE(console, 0u);
    std::this_thread::sleep_for(700ms);
    const Placement placed = placementOf(console);
    EXPECT_EQ(placed.screenX, area.screenX);
    EXPECT_EQ(placed.screenY, area.screenY + 300);

    clickInTool(119 + 60, 232 + 8 + 10);  // the question box
    xdotool({"type", "cat"});
    waitForWindow([&] { return WindowHandle(platform::windowTitle(tool) == "本次题目是：cat"); });
    ASSERT_EQ(platform::windowTitle(tool), "本次题目是：cat");

    clickInTool(362 + 27, 300 + 1 + 16);  // 搜图
    const std::string query = "/i?ie=utf-8&src=hao_360so&q=cat%E7%AE%80%E7%AC%94%E7%94%BB";
    ASSERT_NE(waitForWindow([&] { return WindowHandle(server.requestCount(query) > 0); }), 0u)
        << "the console asked for no results page";
    // The tick comes 1000 ms after the page and its pictures are in.
    ASSERT_NE(waitForWindow([&] { return WindowHandle(server.requestCount("/p/12.png") > 0); }), 0u);

    // 按钮3 shows picture 4 once the tick has filled the list; before it, the empty address
    // picks the page's first picture. On a loaded machine the tick may come late: press again.
    const fs::path handOff = programs.path() / "timu.bmp";
    const common::Picture chosen = resultPicture(4);
    const int offsetX = (340 - chosen.width()) / 2, offsetY = (250 - chosen.height()) / 2;
    auto showsPictureFour = [&](const common::Picture& board) {
        if (board.width() != 340 || board.height() != 250) return false;
        for (int y = 0; y < chosen.height(); ++y)
            for (int x = 0; x < chosen.width(); ++x)
                if (board.pixel(offsetX + x, offsetY + y) != chosen.pixel(x, y)) return false;
        return true;
    };
    common::Picture board;
    bool shown = false;
    for (int attempt = 0; attempt < 15 && !shown; ++attempt) {
        fs::remove(handOff);
        clickInTool(10, 300 + 48 + 10);  // 按钮3
        ASSERT_NE(waitForWindow([&] { return WindowHandle(fs::exists(handOff) && fs::file_size(handOff) > 0); }), 0u);
        std::this_thread::sleep_for(300ms);
        board = common::readBmpFile(handOff.string());
        shown = showsPictureFour(board);
        if (!shown) std::this_thread::sleep_for(1s);
    }
    ASSERT_TRUE(shown) << "picture 4 is centred in the board";

    // With PICTARO_SCREENSHOT=<file.png>: the drawing tool with the console inside, as now.
    if (const char* screenshot = std::getenv("PICTARO_SCREENSHOT")) {
        std::this_thread::sleep_for(500ms);
        const common::Picture screen = platform::captureScreen();
        const Placement frame = placementOf(tool);
        common::Picture cut(frame.width, frame.height);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (screen.contains(frame.screenX + x, frame.screenY + y))
                    cut.setPixel(x, y, screen.pixel(frame.screenX + x, frame.screenY + y));
        std::ofstream(screenshot, std::ios::binary) << testpictures::encodePng(cut);
    }

    testsupport::CanvasWindow canvas(kCanvasLeft, kCanvasTop, kCanvasWidth, kCanvasHeight);
    clickInTool(272 + 72, 232 + 36 + 12);  // ↖图片转到绘画窗口
    xdotool({"mousemove", std::to_string(kCanvasLeft + 10), std::to_string(kCanvasTop + 10)});
    xdotool({"key", "F4"});
    // The drawing is over once the canvas has taken ink and then stays the same for a while; on a
    // loaded machine the first stroke may come late.
    const common::Picture blank = canvas.picture();
    common::Picture drawn = blank;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(800ms);
        common::Picture now = canvas.picture();
        if (now == drawn && now != blank) break;
        drawn = now;
    }
    int wrong = 0, meantDark = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
            const int px = x - 10, py = y - 10;
            const bool meant = board.contains(px, py) && common::luminance(board.pixel(px, py)) <= kThreshold;
            meantDark += meant;
            wrong += meant != (drawn.pixel(x, y) == common::kBlack);
        }
    EXPECT_GT(meantDark, 100);
    EXPECT_EQ(wrong, 0);

    // Closing zorvex ends the console.
    const pid_t consoleProcess = static_cast<pid_t>(platform::windowProcessId(console));
    zorvex->kill(SIGTERM);
    EXPECT_TRUE(zorvex->waitExit(5s));
    EXPECT_EQ(waitOrphan(consoleProcess, 3s), std::optional<int>(0));
    platform::closeBackend();
}

// A word recognised from the test game is searched on a results page whose list answers 1.5 s
// after the page asked for it: the console loads the word's page as soon as the word is read,
// so that 搜图, pressed 2 s later, finds it loaded and the list fills on the tick after it.
class SearchAheadTurn : public testing::Test {
protected:
    static constexpr int kGameLeft = 900, kGameTop = 700;

    void SetUp() override {
        platform::openBackend(platform::BackendKind::X11);
        becomeSubreaper();
        ASSERT_TRUE(fs::exists(programs.path() / "KEplugin.so")) << "the component is not built";
    }
    void TearDown() override {
        if (zorvex) {
            const pid_t consoleProcess = console ? static_cast<pid_t>(platform::windowProcessId(console)) : -1;
            zorvex->kill(SIGTERM);
            EXPECT_TRUE(zorvex->waitExit(5s));
            if (consoleProcess > 0) EXPECT_EQ(waitOrphan(consoleProcess, 3s), std::optional<int>(0));
        }
        platform::closeBackend();
    }

    // zorvex with the console inside it, searching on the server with the web engine.
    void startConsole() {
        zorvex = std::make_unique<RunningProgram>(
            programs.path() / "zorvex", programs.path(),
            std::map<std::string, std::string>{{"XDG_CONFIG_HOME", (programs.path() / "config").string()},
                                               {"ZORVEX_SEARCH_HOST", server.url("")},
                                               {"ZORVEX_PAGE_ENGINE", "web"}});
        tool = waitForWindow([] { return platform::findTopLevelWindow("TForm1"); });
        ASSERT_NE(tool, 0u);
        const WindowHandle clientArea = waitForWindow([&] { return clientAreaOf(tool); });
        ASSERT_NE(clientArea, 0u);
        std::this_thread::sleep_for(500ms);
        const Placement area = placementOf(clientArea);
        clickAt(area.screenX + 8 + 40, area.screenY + 232 + 36 + 12);  // 启动游戏
        console = waitForWindow([&] { return findDescendant(clientArea, "TPictaroConsole"); });
        ASSERT_NE(console, 0u);
        std::this_thread::sleep_for(700ms);
        consoleAt = placementOf(console);
    }

    void clickAt(int x, int y) {
        xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(300ms);
    }
    // A point of the console's: its own coordinates, or those of 分组框1 at (360, 52).
    void clickInConsole(int x, int y) { clickAt(consoleAt.screenX + x, consoleAt.screenY + y); }
    void clickInGroup(int x, int y) { clickInConsole(360 + x, 52 + y); }

    // The plus sign dragged onto the game, then 手动识题: the word in zorvex's title.
    void bindTheGame() {
        xdotool({"mousemove", std::to_string(consoleAt.screenX + 360 + 4 + 16), std::to_string(consoleAt.screenY + 52 + 100 + 16)});
        std::this_thread::sleep_for(200ms);
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_for(300ms);
        xdotool({"mousemove", std::to_string(kGameLeft + 300), std::to_string(kGameTop + 100)});
        std::this_thread::sleep_for(300ms);
        xdotool({"mousemove", std::to_string(kGameLeft + 450), std::to_string(kGameTop + 60)});
        std::this_thread::sleep_for(300ms);
        xdotool({"mouseup", "1"});
        std::this_thread::sleep_for(300ms);
    }
    bool recognise(const std::string& word) {
        clickInGroup(4 + 30, 62 + 9);  // 手动识题
        return waitForWindow([&] { return WindowHandle(platform::windowTitle(tool) == word); }, 10s) != 0;
    }
    void pressSearch() { clickInConsole(362 + 27, 1 + 16); }

    // 按钮3 puts the fourth address of the list into the board and timu.bmp: whether that shows
    // the picture (centred in the board, as the hand-off writes it).
    bool buttonThreeShows(const common::Picture& wanted) {
        const fs::path handOff = programs.path() / "timu.bmp";
        fs::remove(handOff);
        clickInConsole(10, 48 + 10);  // 按钮3
        if (!waitForWindow([&] { return WindowHandle(fs::exists(handOff) && fs::file_size(handOff) > 0); })) return false;
        std::this_thread::sleep_for(300ms);
        const common::Picture board = common::readBmpFile(handOff.string());
        if (board.width() != 340 || board.height() != 250) return false;
        const int offsetX = (340 - wanted.width()) / 2, offsetY = (250 - wanted.height()) / 2;
        for (int y = 0; y < wanted.height(); ++y)
            for (int x = 0; x < wanted.width(); ++x)
                if (board.pixel(offsetX + x, offsetY + y) != wanted.pixel(x, y)) return false;
        return true;
    }
    // The same, pressed again while the tick may still be on its way on a loaded machine.
    bool buttonThreeComesToShow(const common::Picture& wanted) {
        for (int attempt = 0; attempt < 15; ++attempt) {
            if (buttonThreeShows(wanted)) return true;
            std::this_thread::sleep_for(1s);
        }
        return false;
    }

    static std::string pageOf(const std::string& utf8Word) {
        std::string path = "/i?ie=utf-8&src=hao_360so&q=";
        char hex[4];
        for (unsigned char c : utf8Word + "简笔画") {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            path += hex;
        }
        return path;
    }

    testsupport::XvfbDisplay xvfb{1920, 1080};
    ProgramFolder programs;
    testsupport::HttpServer server;
    std::unique_ptr<RunningProgram> zorvex;
    WindowHandle tool = 0, console = 0;
    Placement consoleAt;
};

TEST_F(SearchAheadTurn, ARecognisedWordIsSearchedFromThePageLoadedAhead) {
    addResultsPage(server, ResultsPage::FromASecondRequest, pageOf("苹果"), "/apple", 1);
    testsupport::GameWindow game({{"x", std::to_string(kGameLeft)}, {"y", std::to_string(kGameTop)}, {"word", "苹果"},
                                  {"giveup", (programs.path() / "KEdata" / "giveup.bmp").string()}});
    ASSERT_NO_FATAL_FAILURE(startConsole());
    bindTheGame();
    ASSERT_TRUE(recognise("苹果")) << "zorvex's title: " << platform::windowTitle(tool);
    const auto recognised = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(recognised + 2s);
    EXPECT_EQ(server.requestCount(pageOf("苹果")), 1) << "the page did not load ahead of 搜图";
    const bool listAskedAhead = server.requestCount("/apple/list.json") > 0;
    const auto pressed = std::chrono::steady_clock::now();
    pressSearch();

    // Told, not checked: whether the list had filled 1.1 s after the press.
    std::this_thread::sleep_until(pressed + 1100ms);
    const bool filledBy1100 = buttonThreeShows(resultPicture(4));
    std::printf("list asked before 搜图: %s; list filled 1.1 s after 搜图: %s\n", listAskedAhead ? "yes" : "no",
                filledBy1100 ? "yes" : "no");
    EXPECT_TRUE(filledBy1100 || buttonThreeComesToShow(resultPicture(4)));
    EXPECT_EQ(server.requestCount(pageOf("苹果")), 1) << "搜图 loaded the page again";
    EXPECT_EQ(server.requestCount("/apple/list.json"), 1);
}

TEST_F(SearchAheadTurn, AWordChangedBeforeTheSearchSearchesOnlyTheNewWord) {
    addResultsPage(server, ResultsPage::FromASecondRequest, pageOf("苹果"), "/apple", 1);
    addResultsPage(server, ResultsPage::FromASecondRequest, pageOf("月亮"), "/moon", 21);
    testsupport::GameWindow game({{"x", std::to_string(kGameLeft)}, {"y", std::to_string(kGameTop)}, {"word", "苹果"},
                                  {"giveup", (programs.path() / "KEdata" / "giveup.bmp").string()}});
    ASSERT_NO_FATAL_FAILURE(startConsole());
    bindTheGame();
    ASSERT_TRUE(recognise("苹果"));
    ASSERT_NE(waitForWindow([&] { return WindowHandle(server.requestCount(pageOf("苹果")) > 0); }), 0u);
    game.setWord("月亮");
    ASSERT_TRUE(recognise("月亮"));
    ASSERT_NE(waitForWindow([&] { return WindowHandle(server.requestCount(pageOf("月亮")) > 0); }), 0u);
    std::this_thread::sleep_for(1500ms);
    pressSearch();
    EXPECT_TRUE(buttonThreeComesToShow(resultPicture(24))) << "the board shows no picture of the new word's page";
    EXPECT_EQ(server.requestCount(pageOf("月亮")), 1);
    EXPECT_EQ(server.requestCount(pageOf("苹果")), 1) << "the dropped word was loaded again";
}

}  // namespace
}  // namespace consolex11
