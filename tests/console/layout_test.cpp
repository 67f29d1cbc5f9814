// The console window and the service window: every control at its place, in its container,
// with its caption and first state; the timers; the pointer images; the window's own class.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "console/window/console_timer.h"
#include "console/window/drawing_board.h"
#include "console/window/pointer_images.h"
#include "console/window/service_window.h"
#include "pages/page_control.h"
#include "platform/windows.h"
#include "tests/console/console_fixture.h"

namespace consoletest {
namespace {

// One expected control. The geometry is relative to the container, so 标签1 at (1, 5) inside 画板1 at
// (20, 0) appears at (21, 5) in the window.
struct Place {
    const char* name;
    QRect geometry;
    const char* container;  // nullptr: the window itself
    const char* caption;    // nullptr: no caption to check
    bool hidden = false;
};

// QAbstractButton covers push buttons, check boxes and radio buttons alike. Other widgets, group
// boxes among them, yield an empty string, so their rows carry a null caption and a title needs
// its own check.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// The ASSERT leaves only this function: after a missing control the remaining rows are skipped,
// but the calling test goes on with its later checks.
void expectPlaces(QWidget* window, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        // findChild searches the whole tree below the window, so it finds a control in whatever
        // container it sits; the parent's name is therefore compared separately below.
        auto* w = window->findChild<QWidget*>(QString::fromUtf8(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.geometry);
        EXPECT_EQ(w->parentWidget()->objectName(),
                  p.container ? QString::fromUtf8(p.container) : window->objectName());
        if (p.caption) {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(p.caption));
        }
        // isHidden() tells whether the control itself was hidden, not whether it can be seen.
        // Controls of a window that has not been shown therefore still count as not hidden, which
        // the service window's rows rely on.
        EXPECT_EQ(w->isHidden(), p.hidden);
    }
}

TEST_F(ConsoleTest, EveryControlSitsAtItsPlaceWithItsCaptionAndState) {
    makeConsole();
    expectPlaces(window.get(), {
        {"画板1", {20, 0, 340, 250}, nullptr, nullptr},
        {"标签1", {1, 5, 338, 32}, "画板1", "等待搜图...."},
        {"后画板2", {344, 272, 16, 32}, nullptr, nullptr, true},
        {"按钮1", {0, 1, 20, 20}, nullptr, "1"},
        {"按钮2", {0, 24, 20, 20}, nullptr, "2"},
        {"按钮3", {0, 48, 20, 20}, nullptr, "3"},
        {"按钮4", {0, 72, 20, 20}, nullptr, "4"},
        {"按钮5", {0, 96, 20, 20}, nullptr, "5"},
        {"按钮6", {0, 120, 20, 20}, nullptr, "6"},
        {"按钮7", {0, 144, 20, 20}, nullptr, "7"},
        {"按钮8", {0, 168, 20, 20}, nullptr, "8"},
        {"按钮9", {0, 192, 20, 20}, nullptr, "9"},
        {"按钮0", {0, 216, 20, 20}, nullptr, ""},
        {"读网页按钮", {362, 1, 54, 32}, nullptr, "搜图"},
        {"简笔画选择框", {361, 36, 72, 20}, nullptr, "简笔画"},
        {"缩小按钮", {362, 208, 54, 21}, nullptr, "缩小"},
        {"放大按钮", {362, 229, 54, 21}, nullptr, "放大"},
        {"分组框1", {360, 52, 72, 156}, nullptr, nullptr},
        {"网版单选框", {4, 10, 60, 16}, "分组框1", "网版"},
        {"QQ版单选框", {4, 25, 60, 16}, "分组框1", "QQ版"},
        {"答案编辑框", {4, 41, 60, 18}, "分组框1", ""},
        {"手动识题按钮", {4, 62, 60, 18}, "分组框1", "手动识题"},
        {"自动识题选择框", {3, 82, 68, 15}, "分组框1", "自动识题"},
        {"图片框1", {4, 100, 32, 32}, "分组框1", nullptr},
        {"复位按钮", {37, 100, 27, 32}, "分组框1", "复位"},
        {"ID编辑框", {4, 134, 60, 18}, "分组框1", "识题ID"},
        {"列表框1", {0, 256, 376, 128}, nullptr, nullptr},
        {"获取题目按钮", {104, 408, 80, 24}, nullptr, "获取题目", true},
        {"取地址按钮", {8, 408, 80, 24}, nullptr, "取地址", true},
    });
    EXPECT_EQ(window->size(), QSize(440, 252));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("你画我猜辅助Tamlo修改版"));
    EXPECT_TRUE(findWidget<QPushButton>(*window, "读网页按钮")->font().bold());
    EXPECT_TRUE(findWidget<QCheckBox>(*window, "简笔画选择框")->isChecked());
    EXPECT_TRUE(findWidget<QRadioButton>(*window, "网版单选框")->isChecked());
    EXPECT_FALSE(findWidget<QRadioButton>(*window, "QQ版单选框")->isChecked());
    EXPECT_FALSE(findWidget<QCheckBox>(*window, "自动识题选择框")->isChecked());
    EXPECT_FALSE(findWidget<QLineEdit>(*window, "答案编辑框")->isEnabled());
    EXPECT_EQ(findWidget<QGroupBox>(*window, "分组框1")->title(), QString());
    EXPECT_EQ(findWidget<QGroupBox>(*window, "分组框1")->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(findWidget<QListWidget>(*window, "列表框1")->count(), 0);
}

// Tab walks the controls down the result buttons, across the search and zoom buttons and down
// 分组框1, then the hidden list and buttons: the order in which the form lists them.
TEST_F(ConsoleTest, TabWalksTheControlsInTheFormsOrder) {
    makeConsole();
    std::vector<std::string> walked;
    QWidget* first = findWidget<QPushButton>(*window, "按钮1");
    ASSERT_NE(first, nullptr);
    // The chain is a ring: once round, with a bound should it ever not close.
    QWidget* w = first;
    for (int step = 0; step < 1000; ++step) {
        if (w->window() == window.get() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QStringLiteral("qt_")))
            walked.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        if (w == first) break;
    }
    const std::vector<std::string> expected = {"按钮1", "按钮2", "按钮3", "按钮4", "按钮5", "按钮6", "按钮7",
                                               "按钮8", "按钮9", "按钮0", "读网页按钮", "简笔画选择框", "缩小按钮",
                                               "放大按钮", "网版单选框", "QQ版单选框", "答案编辑框", "手动识题按钮",
                                               "自动识题选择框", "复位按钮", "ID编辑框", "列表框1", "获取题目按钮",
                                               "取地址按钮"};
    EXPECT_EQ(walked, expected);
}

TEST_F(ConsoleTest, TheServiceWindowWaitsUnseenWithItsControls) {
    makeConsole();
    console::ServiceWindow* service = &window->notice().serviceWindow();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->isVisible());
    EXPECT_EQ(service->parentWidget(), nullptr) << "opened without an owner";
    EXPECT_EQ(service->size(), QSize(422, 357));
    EXPECT_EQ(service->windowTitle(), QString());
    expectPlaces(service, {
        {"编辑框1", {0, 0, 416, 296}, nullptr, nullptr},
        {"按钮1", {8, 301, 80, 24}, nullptr, "读取邮件内容"},
        {"按钮3", {128, 301, 80, 24}, nullptr, "读取FTP内容"},
        {"按钮2", {272, 301, 80, 24}, nullptr, "解除限制"},
    });
    EXPECT_EQ(findWidget<QPlainTextEdit>(*service, "编辑框1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(findWidget<QPlainTextEdit>(*service, "编辑框1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(ConsoleTest, TimersRunByAPositiveIntervalAndStopAtZero) {
    makeConsole();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "控制台时钟")->timerInterval(), 5000);
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "去地址时钟")->timerInterval(), 0);
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "时钟_检测可答题1")->timerInterval(), 0);
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "手动识题时钟")->timerInterval(), 0);

    console::ConsoleTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.setTimerInterval(200);
    pumpFor(std::chrono::milliseconds(120));
    timer.setTimerInterval(200);  // re-arming restarts the interval
    pumpFor(std::chrono::milliseconds(120));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(pumpUntil([&] { return ticks > 0; }));
    timer.setTimerInterval(0);
    const int stoppedAt = ticks;
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(ticks, stoppedAt);
    EXPECT_EQ(timer.timerInterval(), 0);
}

TEST_F(ConsoleTest, TheWindowHasAClassOfItsOwnAndThePageControlLivesInIt) {
    makeConsole();
    EXPECT_EQ(platform::windowClassName(window->handle()), "TPictaroConsole");
    EXPECT_EQ(platform::findTopLevelWindow("TForm1"), 0u) << "a console is never taken for the drawing tool";
    const platform::WindowHandle browser = window->search().pageControl().window();
    EXPECT_EQ(platform::windowClassName(browser), "Internet Explorer_Server");
    EXPECT_EQ(platform::findChildWindow(window->handle(), 0), browser);
}

TEST_F(ConsoleTest, PointerImagesAreDrawnWithTheirHotSpots) {
    makeConsole();
    const QImage plus = console::plusSignImage();
    const QImage hand = console::handImage();
    EXPECT_EQ(plus.size(), QSize(32, 32));
    EXPECT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(plus.pixel(15, 16), 0xFF000000u) << "the cross runs through its hot spot";
    EXPECT_EQ(hand.pixel(6, 0), 0xFF000000u) << "the finger tip is the hot spot";
    EXPECT_EQ(console::plusSignCursor().hotSpot(), QPoint(15, 16));
    EXPECT_EQ(console::handCursor().hotSpot(), QPoint(6, 0));
    EXPECT_EQ(findWidget<QLabel>(*window, "图片框1")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), plus);
    EXPECT_EQ(findWidget<QLabel>(*window, "图片框1")->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace consoletest
