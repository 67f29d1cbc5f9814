// The results page loaded ahead: a new word (in the drawing tool's title, recognised, or the
// 简笔画 choice changed) starts its page's load before 搜图, and 搜图 for the same address takes
// that load instead of asking the server again; another word drops it; without a host nothing
// loads.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/text936.h"
#include "console/window/console_timer.h"
#include "memory/memory_desktop.h"
#include "pages/page_control.h"
#include "tests/console/console_fixture.h"

namespace consoletest {
namespace {

using namespace std::chrono_literals;

const std::string kCat = "/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB%E7%AE%80%E7%AC%94%E7%94%BB";
const std::string kDog = "/i?ie=utf-8&src=hao_360so&q=%E7%8B%97%E7%AE%80%E7%AC%94%E7%94%BB";
const std::string kCatAlone = "/i?ie=utf-8&src=hao_360so&q=%E7%8C%AB";

class SearchAhead : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        for (const auto& [query, word] : {std::pair{kCat, "cat"}, std::pair{kDog, "dog"}, std::pair{kCatAlone, "cat alone"}})
            server->add(query, testsupport::respond(std::string("<html><body><p>") + word + "</p></body></html>"));
        for (int n = 1; n <= 9; ++n) fake->set(n, server->url("/p/" + std::to_string(n) + ".png").c_str());
    }
    void titleIs(const std::string& title) { platform::memory::desktop().find(window->state.DrawingToolWindow)->title = title; }
    bool requested(const std::string& query) {
        return pumpUntil([&] { return server->requestCount(query) > 0; }, 5s);
    }
    // 搜图, then the list the tick fills; what the page control shows then.
    std::string searchAndWaitForTheList() {
        findWidget<QPushButton>(*window, "读网页按钮")->click();
        EXPECT_TRUE(pumpUntil([&] { return findWidget<QListWidget>(*window, "列表框1")->count() == 9; }));
        return window->search().pageControl().locationURL();
    }
};

TEST_F(SearchAhead, AWordInTheTitleLoadsAheadAndTheSearchTakesThatLoad) {
    makeDrawingTool("zorvex");
    makeConsole();
    pumpFor(600ms);
    EXPECT_EQ(window->search().pageControl().aheadAddress(), "") << "no word, no load";
    titleIs("本次题目是：猫");
    ASSERT_TRUE(requested(kCat)) << "the word's page did not load ahead";
    EXPECT_EQ(window->search().pageControl().locationURL(), "") << "nothing is shown before 搜图";
    pumpFor(500ms);
    EXPECT_EQ(searchAndWaitForTheList(), server->url(kCat));
    EXPECT_EQ(server->requestCount(kCat), 1) << "搜图 asked the server again";
    EXPECT_EQ(findWidget<QLabel>(*window, "标签1")->text(), QStringLiteral("恭喜：图片读取成功！~\r\n点击[<=左边数字按钮]显示~"));
    // The word searched is not loaded ahead again.
    pumpFor(800ms);
    EXPECT_EQ(window->search().pageControl().aheadAddress(), "");
    EXPECT_EQ(server->requestCount(kCat), 1);
}

TEST_F(SearchAhead, ARecognisedWordLoadsAtOnce) {
    makeDrawingTool("zorvex");
    makeConsole();
    window->recognition().ShowRecognisedText(common::utf8ToCp936("题目：猫"));
    EXPECT_EQ(window->search().pageControl().aheadAddress(), server->url(kCat));
    ASSERT_TRUE(requested(kCat));
    EXPECT_EQ(searchAndWaitForTheList(), server->url(kCat));
    EXPECT_EQ(server->requestCount(kCat), 1);
}

TEST_F(SearchAhead, AWordOrChoiceChangedBeforeTheSearchSearchesOnlyTheNewOne) {
    makeDrawingTool("本次题目是：猫");
    makeConsole();
    ASSERT_TRUE(requested(kCat));
    titleIs("本次题目是：狗");
    ASSERT_TRUE(requested(kDog));
    EXPECT_EQ(window->search().pageControl().aheadAddress(), server->url(kDog));
    EXPECT_EQ(searchAndWaitForTheList(), server->url(kDog));
    EXPECT_EQ(server->requestCount(kDog), 1);
    EXPECT_EQ(server->requestCount(kCat), 1) << "the dropped word was searched";

    // The 简笔画 choice is part of the address: a change loads the other page at once.
    titleIs("本次题目是：猫");
    ASSERT_TRUE(pumpUntil([&] { return window->search().pageControl().aheadAddress() == server->url(kCat); }, 5s));
    findWidget<QCheckBox>(*window, "简笔画选择框")->setChecked(false);
    EXPECT_EQ(window->search().pageControl().aheadAddress(), server->url(kCatAlone));
    EXPECT_EQ(searchAndWaitForTheList(), server->url(kCatAlone));
    EXPECT_EQ(server->requestCount(kCatAlone), 1);
}

TEST_F(SearchAhead, AWordThatGoesDropsItsLoad) {
    makeDrawingTool("本次题目是：猫");
    makeConsole();
    ASSERT_TRUE(requested(kCat));
    titleIs("本次题目是：");
    ASSERT_TRUE(pumpUntil([&] { return window->search().pageControl().aheadAddress().empty(); }, 5s));
}

TEST_F(SearchAhead, WithoutAServingHostNothingLoadsAhead) {
    for (const std::string settings : {std::string("game_host = http://example.invalid"),
                                       "search_host = " + server->url("") + " x"}) {
        SCOPED_TRACE(settings);
        makeDrawingTool("本次题目是：猫");
        makeConsole(settings);
        window->recognition().ShowRecognisedText(common::utf8ToCp936("题目：猫"));
        pumpFor(1000ms);
        EXPECT_EQ(window->search().pageControl().aheadAddress(), "");
        findWidget<QPushButton>(*window, "读网页按钮")->click();
        EXPECT_NE(findWidget<QLabel>(*window, "标签1")->text().indexOf(QStringLiteral("search_host")), -1) << findWidget<QLabel>(*window, "标签1")->text().toStdString();
    }
    EXPECT_EQ(server->requestCount(kCat), 0);
}

}  // namespace
}  // namespace consoletest
