// The picture search panel against a results page on a loopback HTTP server: the question from
// the drawing tool's title, the request the server sees, the timer after the page-loaded
// notification, the nine library results, the result buttons, and what goes wrong.
#include <QCheckBox>
#include <QCoreApplication>
#include <QMetaObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <thread>
#include <utility>

#include <fstream>

#include "common/bmp.h"
#include "common/work_folder.h"
#include "console/board/board_pictures.h"
#include "console/window/console_timer.h"
#include "console/window/drawing_board.h"
#include "memory/memory_clipboard.h"
#include "memory/memory_desktop.h"
#include "pages/page_control.h"
#include "platform/event_source.h"
#include "tests/console/console_fixture.h"
#include "tests/support/test_pictures.h"

namespace consoletest {
namespace {

using namespace std::chrono_literals;

const QString kLoading = QStringLiteral("图片读取中....请稍后....");
const QString kLoaded = QStringLiteral("恭喜：图片读取成功！~\r\n点击[<=左边数字按钮]显示~");
const QString kNothingCaptured = QStringLiteral("错误：这张图片取不到！~\r\n请点其他数字按钮换一张");
const std::string kCatQuery = "/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB%E7%AE%80%E7%AC%94%E7%94%BB";

// Picture n of the results page: n x 10 + 20 wide, 30 high, its own colours.
common::Picture resultPicture(int n) {
    common::Picture p(n * 10 + 20, 30);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, static_cast<common::Colour>((n * 0x150000) ^ (x * 0x000301) ^ (y * 0x000007)));
    return p;
}

class SearchPanel : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        std::string page = "<html><body>";
        for (int n = 1; n <= 12; ++n) {
            const std::string path = "/p/" + std::to_string(n) + ".png";
            server->add(path, testsupport::respond(testpictures::encodePng(resultPicture(n)), "image/png"));
            page += "<img src=\"" + path + "\">";
        }
        server->add("/i", testsupport::respond(page + "</body></html>"));
        for (int n = 1; n <= 10; ++n) fake->set(n, server->url("/p/" + std::to_string(n) + ".png").c_str());
    }

    void drawingToolTitled(const std::string& title) { makeDrawingTool(title); }
    void searchAndWaitForTheList(int items = 9) {
        findWidget<QPushButton>(*window, "读网页按钮")->click();
        ASSERT_TRUE(pumpUntil([&] { return findWidget<QListWidget>(*window, "列表框1")->count() == items; }));
    }
    QString item(int row) const { return findWidget<QListWidget>(*window, "列表框1")->item(row)->text(); }
};

TEST_F(SearchPanel, TheQuestionComesFromTheDrawingToolsTitle) {
    struct Case {
        const char* what;
        std::string title;  // "" with no window: no drawing tool
        bool window;
        QString before, after;
        bool titleComplains;
    };
    const Case cases[] = {
        {"the typed word", "本次题目是：猫", true, "", "猫", false},
        {"between the first two colons", "本次题目是：猫：狗", true, "", "猫", false},
        {"an empty word", "本次题目是：", true, "狗", "", false},
        {"no colon keeps the recognised word", "猫", true, "狗", "狗", true},
        {"no drawing tool", "", false, "狗", "狗", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::memory::desktop().reset();
        if (c.window) drawingToolTitled(c.title);
        makeConsole();
        findWidget<QLineEdit>(*window, "答案编辑框")->setText(c.before);
        findWidget<QPushButton>(*window, "获取题目按钮")->click();
        EXPECT_EQ(findWidget<QLineEdit>(*window, "答案编辑框")->text(), c.after);
        EXPECT_EQ(window->windowTitle() == QStringLiteral("请先输入题目！~"), c.titleComplains);
    }
}

TEST_F(SearchPanel, ASearchLoadsThePageAndTheTickFillsTheNineAddresses) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    findWidget<QPushButton>(*window, "读网页按钮")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kLoading);
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 0);
    ASSERT_TRUE(pumpUntil([&] { return findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval() == 1000; })) << "the page never loaded";
    EXPECT_EQ(server->requestCount(kCatQuery), 1) << "the word travels as UTF-8 with the suffix";
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 0) << "the addresses wait for the tick";
    ASSERT_TRUE(pumpUntil([&] { return findWidget<QListWidget>(*window, "列表框1")->count() == 9; }));
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval(), 0) << "one tick per arming";
    for (int row = 0; row < 9; ++row) EXPECT_EQ(item(row).toStdString(), server->url("/p/" + std::to_string(row + 2) + ".png"));
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kLoaded);
    EXPECT_EQ(fake->lastWindow(), window->search().pageControl().window());
}

TEST_F(SearchPanel, WithoutTheSuffixTheWordStandsAlone) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    findWidget<QCheckBox>(*window, "简笔画选择框")->setChecked(false);
    searchAndWaitForTheList();
    EXPECT_EQ(server->requestCount("/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB"), 1);
}

TEST_F(SearchPanel, ResultButtonsShowTheirPictureInTheBoardAndHandItOver) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    findWidget<QPushButton>(*window, "按钮3")->click();
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->currentRow(), 2);
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->isHidden());

    const common::Picture chosen = resultPicture(4);  // 60 x 30: centred at (140, 110)
    EXPECT_EQ(window->board().currentPicture(), chosen);
    EXPECT_EQ(window->board().zoomFactor(), 1.0);
    EXPECT_EQ(window->board().pictureOffsetX(), 140);
    EXPECT_EQ(window->board().pictureOffsetY(), 110);
    const common::Picture& board = findWidget<console::DrawingBoard>(*window, "画板1")->picture();
    EXPECT_EQ(board.pixel(140, 110), chosen.pixel(0, 0));
    EXPECT_EQ(board.pixel(199, 139), chosen.pixel(59, 29));
    EXPECT_EQ(board.pixel(139, 110), console::kBoardBackground);

    // The working folder's file holds the capture as captured, the program folder's the board.
    EXPECT_EQ(common::readBmpFile("timu.bmp"), chosen);
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), board);

    // Zooming rewrites only the program folder's file.
    const std::string captured = fileBytes("timu.bmp");
    findWidget<QPushButton>(*window, "放大按钮")->click();
    EXPECT_EQ(window->board().pictureOffsetX(), 134);  // 60 x 1.1 x 1.1 = 72 wide
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), findWidget<console::DrawingBoard>(*window, "画板1")->picture());
    EXPECT_EQ(fileBytes("timu.bmp"), captured);

    // A new pick resets the zoom; the player's own choice in the list shows its picture too.
    findWidget<QListWidget>(*window, "列表框1")->setCurrentRow(0);
    EXPECT_EQ(window->board().zoomFactor(), 1.0);
    EXPECT_EQ(window->board().currentPicture(), resultPicture(2));
    EXPECT_EQ(common::readBmpFile("timu.bmp"), resultPicture(2));
}

// A work folder that could not be entered: the console works in the folder it was started in,
// which is not the player's to fill. The pick is shown, but no timu.bmp goes there, and the
// message says why.
TEST_F(SearchPanel, AWorkFolderThatCouldNotBeEnteredGetsNoTimuInTheStartFolder) {
    std::ofstream(folder / "a-file") << "x";
    std::string error;
    ASSERT_FALSE(common::enterWorkFolder(folder / "a-file" / "work", error));
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    findWidget<QPushButton>(*window, "按钮3")->click();
    EXPECT_EQ(window->board().currentPicture(), resultPicture(4));
    EXPECT_FALSE(std::filesystem::exists("timu.bmp")) << "written into the start folder";
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->text().contains(QStringLiteral("无法写入timu.bmp")));
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->text().contains(QString::fromStdString((folder / "a-file" / "work").string())))
        << findWidget<QLabel>(*window, "标签1")->text().toStdString();
    ASSERT_TRUE(common::enterWorkFolder(folder / "work", error)) << error;
}

// "缩小" shrinks the shown picture by 0.9 and draws it again, centred, and hands the new board
// over; "放大" after it multiplies by 1.1 on top. The capture itself stays as captured.
TEST_F(SearchPanel, ZoomingOutRedrawsTheBoardAtNineTenthsAndHandsItOver) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    findWidget<QPushButton>(*window, "按钮3")->click();
    const common::Picture chosen = resultPicture(4);  // 60 x 30
    const std::string captured = fileBytes("timu.bmp");

    findWidget<QPushButton>(*window, "缩小按钮")->click();
    EXPECT_EQ(window->board().zoomFactor(), 0.9);
    // The factor counts twice, as in every zoom: 60 x 0.9 x 0.9 = 48 by 24, centred in the
    // 340 x 250 board.
    EXPECT_EQ(window->board().pictureOffsetX(), 146);
    EXPECT_EQ(window->board().pictureOffsetY(), 113);
    const common::Picture& board = findWidget<console::DrawingBoard>(*window, "画板1")->picture();
    EXPECT_NE(board.pixel(146, 113), console::kBoardBackground);
    EXPECT_NE(board.pixel(193, 136), console::kBoardBackground);
    for (const auto& [x, y] : {std::pair{145, 120}, {194, 120}, {170, 112}, {170, 137}})
        EXPECT_EQ(board.pixel(x, y), console::kBoardBackground) << x << "," << y;
    common::Picture expected(340, 250), back;
    console::drawIntoBoard(expected, back, chosen, 0.9);
    EXPECT_EQ(board, expected);
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), board);
    EXPECT_EQ(fileBytes("timu.bmp"), captured);
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->isHidden()) << "nothing to complain about";

    findWidget<QPushButton>(*window, "放大按钮")->click();
    EXPECT_EQ(window->board().zoomFactor(), 0.9900000000000001);
    EXPECT_EQ(window->board().pictureOffsetX(), 141);  // 58 x 28
    EXPECT_EQ(window->board().pictureOffsetY(), 111);
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), findWidget<console::DrawingBoard>(*window, "画板1")->picture());
}

// The drawing tool's title is read as at most 254 bytes of code page 936: a word cut there
// loses the character the cut runs through, and a colon beyond it no longer ends the word.
TEST_F(SearchPanel, TheTitleIsReadUpTo254Bytes) {
    const std::string prefix = "本次题目是：";  // 12 bytes in code page 936
    struct Case {
        const char* what;
        std::string word;    // after the prefix
        std::string question;
    };
    const Case cases[] = {
        {"242 letters fill the 254 bytes", std::string(242, 'a'), std::string(242, 'a')},
        {"the 243rd letter is cut", std::string(243, 'a'), std::string(242, 'a')},
        {"a character ending at byte 254 stays", std::string(240, 'a') + "猫", std::string(240, 'a') + "猫"},
        {"a character across the cut goes", std::string(241, 'a') + "猫", std::string(241, 'a')},
        {"a colon inside ends the word", std::string(240, 'a') + "：狗", std::string(240, 'a')},
        {"a colon across the cut does not", std::string(241, 'a') + "：狗", std::string(241, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::memory::desktop().reset();
        drawingToolTitled(prefix + c.word);
        makeConsole();
        findWidget<QPushButton>(*window, "获取题目按钮")->click();
        EXPECT_EQ(findWidget<QLineEdit>(*window, "答案编辑框")->text().toStdString(), c.question);
    }
}

// A results page that never answers: the window thread runs its own loop all the while, from
// the click to the time-out, and is never held by the navigation for longer than a moment.
TEST_F(SearchPanel, ANavigationNeverHoldsTheWindowThreadUntilItsTimeOut) {
    server->add("/i", testsupport::respond("").neverAnswering());
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    constexpr auto kTimeout = 3s;
    window->search().pageControl().setTimeout(kTimeout);
    // Clicked as a player clicks: the press comes through the window thread's event loop.
    QMetaObject::invokeMethod(findWidget<QPushButton>(*window, "读网页按钮"), "click", Qt::QueuedConnection);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    std::chrono::steady_clock::duration longestHold{};
    bool zoomAnsweredWhileLoading = false;
    bool clicked = false;
    // Until the page is given up and the tick has said how the search went (the library still
    // names its pictures, so the success text).
    auto loading = [&] { return !clicked || findWidget<QLabel>(*window, "标签1")->text() == kLoading; };
    while (loading() && std::chrono::steady_clock::now() - start < kTimeout + 10s) {
        platform::dispatchPlatformEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clicked = clicked || findWidget<QLabel>(*window, "标签1")->text() == kLoading;
        const auto now = std::chrono::steady_clock::now();
        longestHold = std::max(longestHold, now - last);
        last = now;
        // Halfway through the wait the window still answers a button.
        if (!zoomAnsweredWhileLoading && now - start > kTimeout / 2 && findWidget<QLabel>(*window, "标签1")->text() == kLoading) {
            const double zoom = window->board().zoomFactor();
            findWidget<QPushButton>(*window, "缩小按钮")->click();
            zoomAnsweredWhileLoading = window->board().zoomFactor() == zoom * 0.9;
        }
        std::this_thread::sleep_for(5ms);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(clicked) << "the click never came through the loop";
    ASSERT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kLoaded) << "the page was never given up";
    EXPECT_GE(waited, kTimeout) << "the whole time-out was watched";
    EXPECT_TRUE(zoomAnsweredWhileLoading);
    EXPECT_LT(longestHold, 1s) << "the window thread was held by the navigation";
}

// The capture's clipboard wait lets the window's events run: a second number button pressed
// meanwhile is shown once the first capture has ended, and the last pick is the one shown and
// handed over.
TEST_F(SearchPanel, APickMadeWhileACaptureWaitsIsShownWhenItEnds) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    bool clicked = false;
    platform::memory::whileClipboardReadWaits([&] {
        if (clicked) return;
        clicked = true;
        findWidget<QPushButton>(*window, "按钮5")->click();
    });
    findWidget<QPushButton>(*window, "按钮3")->click();
    platform::memory::whileClipboardReadWaits({});
    ASSERT_TRUE(clicked);
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->currentRow(), 4);
    EXPECT_EQ(window->board().currentPicture(), resultPicture(6));
    EXPECT_EQ(common::readBmpFile("timu.bmp"), resultPicture(6));
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), findWidget<console::DrawingBoard>(*window, "画板1")->picture());
}

TEST_F(SearchPanel, AnEmptyQuestionOnlySaysSo) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    platform::memory::desktop().find(window->state.DrawingToolWindow)->title = "本次题目是：";
    findWidget<QPushButton>(*window, "读网页按钮")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), QStringLiteral("错误：请先输入题目！~"));
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    pumpFor(300ms);
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 9) << "the list keeps the earlier search";
    EXPECT_EQ(server->requestCount(kCatQuery), 1);
}

TEST_F(SearchPanel, WithoutASearchHostNothingIsLoaded) {
    drawingToolTitled("本次题目是：猫");
    makeConsole("game_host = http://example.invalid");
    findWidget<QPushButton>(*window, "读网页按钮")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), QStringLiteral("错误：未设置搜图网站（search_host）！~"));
    pumpFor(300ms);
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval(), 0);
    EXPECT_EQ(server->requestCount(kCatQuery), 0);
}

// A search host with more than a host in it is loaded nowhere, and the message says it is wrong
// rather than missing.
TEST_F(SearchPanel, ASearchHostThatIsNoHostLoadsNothing) {
    drawingToolTitled("本次题目是：猫");
    for (const std::string& host : {server->url("") + " x", "\"" + server->url("") + "\"", std::string("ftp://127.0.0.1"),
                                   server->url("") + "?q=1"}) {
        SCOPED_TRACE(host);
        makeConsole("search_host = " + host);
        findWidget<QPushButton>(*window, "读网页按钮")->click();
        EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), QStringLiteral("错误：搜图网站（search_host）设置无效！~"));
        pumpFor(300ms);
        EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval(), 0);
    }
    EXPECT_EQ(server->requestCount(kCatQuery), 0);
}

TEST_F(SearchPanel, EveryFillAppendsNineAndTheButtonsKeepChoosingAmongTheFirst) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    searchAndWaitForTheList();
    fake->set(2, "http://elsewhere/other.png");
    findWidget<QPushButton>(*window, "取地址按钮")->click();
    ASSERT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 18);
    EXPECT_EQ(item(9).toStdString(), "http://elsewhere/other.png");
    findWidget<QPushButton>(*window, "按钮1")->click();
    EXPECT_EQ(window->board().currentPicture(), resultPicture(2));

    // A second page-loaded notification re-arms the timer: nine more.
    window->search().ArmAddressTimer();
    ASSERT_TRUE(pumpUntil([&] { return findWidget<QListWidget>(*window, "列表框1")->count() == 27; }));
}

TEST_F(SearchPanel, NullResultsAndMissingPicturesGiveEmptyItemsAndAClearedBoard) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    for (int n = 2; n <= 10; ++n) fake->set(n, nullptr);
    fake->set(3, server->url("/p/404.png").c_str());
    searchAndWaitForTheList();
    EXPECT_EQ(item(0), QString());
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kLoaded) << "one address is a picture to choose";
    // The address of a picture that is not on the page captures nothing: an empty file, a
    // cleared board, and a word why.
    findWidget<QPushButton>(*window, "按钮2")->click();
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kNothingCaptured);
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_TRUE(window->board().currentPicture().empty());
    EXPECT_EQ(std::filesystem::file_size("timu.bmp"), 0u);
    common::Picture cleared(340, 250);
    EXPECT_EQ(findWidget<console::DrawingBoard>(*window, "画板1")->picture(), cleared);
    EXPECT_EQ(common::readBmpFile((programFolder / "timu.bmp").string()), cleared);
}

// A search that gives nothing to choose never says it succeeded: it says what happened and
// what to try.
TEST_F(SearchPanel, ASearchWithNoPictureToChooseSaysSoInsteadOfTheSuccess) {
    server->add("/hang/i", testsupport::respond("").neverAnswering());
    server->add("/error/i", testsupport::respond("<img src=/p/1.png><img src=/p/2.png>", "text/html", 503));
    struct Case {
        const char* what;
        std::string host;
        bool addresses;  // the library finds pictures on the page
        QString message;
    };
    const Case cases[] = {
        {"no picture on the page", server->url(""), false,
         QStringLiteral("未找到图片：网页里没有图片！~\r\n请换个题目或去掉[简笔画]再搜")},
        {"a page that never came", server->url("/hang"), false, QStringLiteral("未找到图片：搜图网页超时！~\r\n请稍后再点[搜图]重试")},
        {"a server's error page", server->url("/error"), true,
         QStringLiteral("未找到图片：搜图网页打不开！~\r\n请检查网络和search_host后再点[搜图]")},
        {"nobody at the host", "http://127.0.0.1:1", false,
         QStringLiteral("未找到图片：搜图网页打不开！~\r\n请检查网络和search_host后再点[搜图]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::memory::desktop().reset();
        drawingToolTitled("本次题目是：猫");
        for (int n = 2; n <= 10; ++n) fake->set(n, c.addresses ? server->url("/p/2.png").c_str() : nullptr);
        makeConsole("search_host = " + c.host);
        window->search().pageControl().setTimeout(500ms);
        searchAndWaitForTheList();
        EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), c.message);
    }
}

TEST_F(SearchPanel, AButtonBeyondTheListReadsTheEmptyAddress) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    // Before any search: no page, nothing captured.
    findWidget<QPushButton>(*window, "按钮5")->click();
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->currentRow(), -1);
    EXPECT_TRUE(window->board().currentPicture().empty());
    // With a page but before the tick: the empty address occurs in the first picture's.
    findWidget<QPushButton>(*window, "读网页按钮")->click();
    ASSERT_TRUE(pumpUntil([&] { return findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval() == 1000; }));
    findWidget<QPushButton>(*window, "按钮9")->click();
    EXPECT_EQ(window->board().currentPicture(), resultPicture(1));
    // 按钮0 does nothing.
    findWidget<QPushButton>(*window, "按钮0")->click();
    EXPECT_EQ(window->board().currentPicture(), resultPicture(1));
}

TEST_F(SearchPanel, AMissingLibraryOrExportIsNamedAndTheSearchStillRuns) {
    struct Case {
        const char* what;
        std::string library;
        QString message;
        int filled;  // items with an address
    };
    const Case cases[] = {
        {"no library", (programFolder / "Vendra.so").string(), QStringLiteral("错误：找不到图片搜索库Vendra.so！~"), 0},
        {"an export missing", fakeLibraryPath(true), QStringLiteral("错误：fake_vendra_partial.so缺少取图片地址5！~"), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::memory::desktop().reset();
        drawingToolTitled("本次题目是：猫");
        FakeVendra partial(true);
        for (int n = 1; n <= 10; ++n)
            if (partial.set) partial.set(n, server->url("/p/" + std::to_string(n) + ".png").c_str());
        makeConsole({}, c.library);
        searchAndWaitForTheList();
        pumpUntil([&] { return findWidget<QLabel>(*window, "标签1")->text() != kLoading; });
        EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), c.message);
        int filled = 0;
        for (int row = 0; row < 9; ++row) filled += !item(row).isEmpty();
        EXPECT_EQ(filled, c.filled);
    }
}

TEST_F(SearchPanel, APageThatNeverLoadsLeavesTheWindowResponsive) {
    server->add("/i", testsupport::respond("").neverAnswering());
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    findWidget<QPushButton>(*window, "读网页按钮")->click();
    pumpFor(500ms);
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), kLoading);
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 0);
    findWidget<QPushButton>(*window, "放大按钮")->click();  // still answers
    EXPECT_TRUE(std::filesystem::exists(programFolder / "timu.bmp"));
}

TEST_F(SearchPanel, AProgramFolderThatCannotBeWrittenIsReported) {
    drawingToolTitled("本次题目是：猫");
    makeConsole();
    std::filesystem::remove_all(programFolder);
    findWidget<QPushButton>(*window, "缩小按钮")->click();
    EXPECT_FALSE(findWidget<QLabel>(*window, "标签1")->isHidden());
    EXPECT_TRUE(findWidget<QLabel>(*window, "标签1")->text().startsWith(QStringLiteral("错误：无法写入"))) << findWidget<QLabel>(*window, "标签1")->text().toStdString();
}

}  // namespace
}  // namespace consoletest
