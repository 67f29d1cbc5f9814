// Form1's controls, menu and status bar at their places, with their captions.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>

#include "drawtool/window/picture_view.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_processes.h"
#include "platform/windows.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

// Compares the freshly built window with tables of expected values: the place and caption of
// controls, the order of menu entries, start values and the hotkeys registered at creation.
// Controls and actions are looked up by object name, so renaming one breaks these tests even when
// the window looks the same. The later tests go beyond appearance: they change controls and
// trigger menu items, then read form->state and the status bar, and the last one destroys the form
// to see that its registrations go with it.
struct Place {
    const char* name;
    QRect geometry;
    const char* caption;  // nullptr: no caption to check
};

TEST_F(WindowTest, EveryControlSitsAtItsPlaceWithItsCaption) {
    // Geometry is relative to the parent widget, so small values such as (5, 8) are offsets inside
    // a container and not places in the window. In the last column nullptr skips the caption
    // check, while "" demands an empty text, as for Edit1 and Edit2.
    const Place places[] = {
        {"Memo1", {248, 0, 177, 185}, nullptr},
        {"GroupBox1", {0, 0, 249, 185}, nullptr},
        {"image1", {0, 0, 249, 185}, nullptr},
        {"GroupBox2", {0, 184, 425, 51}, nullptr},
        {"chk1", {5, 8, 57, 22}, "镂空"},
        {"chk2", {55, 8, 57, 22}, "细化"},
        {"chk3", {5, 28, 49, 17}, "秒画"},
        {"TrackBar1", {105, 8, 230, 33}, nullptr},
        {"Label5", {336, 12, 33, 13}, "速度"},
        {"Edit3", {368, 12, 41, 17}, "3"},
        {"Edit1", {0, 408, 425, 89}, ""},
        {"GroupBox3", {0, 232, 425, 65}, nullptr},
        {"Label1", {8, 10, 113, 25}, "输入本次题目："},
        {"Edit2", {119, 8, 137, 21}, ""},
        {"Button2", {272, 8, 145, 25}, "↖文字转到绘画窗口"},
        {"Button4", {272, 36, 145, 25}, "↖图片转到绘画窗口"},
        {"Button1", {96, 36, 105, 25}, "F6截图后处理"},
        {"Button5", {8, 36, 81, 25}, "启动游戏"},
        {"Button3", {207, 36, 59, 25}, "↑转题"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(place.name));
        // Ends the whole test at a missing control, since the lines below dereference the pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.geometry);
        if (!place.caption) continue;
        QString caption;
        // The text getter belongs to three unrelated Qt classes, so at most one of these casts
        // succeeds. A control of another class leaves caption empty and would fail against a text
        // that is not empty, so a new row of such a kind needs nullptr or a cast of its own.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
        if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) caption = edit->text();
        EXPECT_EQ(caption, QString::fromUtf8(place.caption));
    }
}

// The status bar lies along the bottom of the window, across its whole width: no strip of the
// window below it or beside it, and its panels cover it from end to end.
TEST_F(WindowTest, TheStatusBarSpansTheWindowAtItsBottom) {
    form->show();
    // Sizes are read once the window is really on screen, because layouts may still change them
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QWidget* client = widget<QWidget>("ClientArea");
    EXPECT_EQ(client->width(), form->width());
    // QRect::bottom() is y + height - 1, the last row inside the rectangle, hence the - 1 on the
    // other side too. A client area 600 high at y 0 has its bottom at 599.
    EXPECT_EQ(client->geometry().bottom(), form->height() - 1) << "the client area reaches the window's bottom";
    const QRect bar = widget<drawtool::TStatusBar>("StatusBar1")->geometry();
    EXPECT_EQ(bar, QRect(0, client->height() - bar.height(), client->width(), bar.height()));
    EXPECT_GT(bar.height(), 0);

    // Looks at direct children alone, so a label nested deeper in the bar would not be counted as
    // a panel.
    QList<QLabel*> panels =
        widget<drawtool::TStatusBar>("StatusBar1")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    // findChildren makes no promise of an order from left to right, and the running sum below
    // needs one.
    std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    // Holds where the next panel has to begin. With widths 100, 200 and 50 the panels must start
    // at 0, 100 and 300, and the final 350 must equal the bar's width, so a gap, an overlap or an
    // uncovered end all fail.
    int left = 0;
    for (const QLabel* panel : panels) {
        EXPECT_EQ(panel->x(), left);
        EXPECT_EQ(panel->height(), bar.height());
        left += panel->width();
    }
    EXPECT_EQ(left, bar.width());
    EXPECT_GT(panels[1]->width(), panels[0]->width()) << "the status panel takes the room";
}

TEST_F(WindowTest, WindowSettingsAndStartValues) {
    EXPECT_EQ(form->size(), QSize(446, 627));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zorvex功能版V2.0【Tamlo修改】"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(platform::windowClassName(form->handle()), "TForm1");
    EXPECT_TRUE(widget<QWidget>("ClientArea")->testAttribute(Qt::WA_NativeWindow));
    EXPECT_EQ(widget<QSlider>("TrackBar1")->minimum(), 0);
    EXPECT_EQ(widget<QSlider>("TrackBar1")->maximum(), 255);
    EXPECT_EQ(widget<QSlider>("TrackBar1")->tickInterval(), 20);
    EXPECT_EQ(widget<QSlider>("TrackBar1")->value(), 160);
    EXPECT_FALSE(widget<QCheckBox>("chk1")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>("chk2")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>("chk3")->isChecked());
    // isHidden() tells that the control itself was hidden. The form is not shown in this test, so
    // a check for not being visible would hold for every control and prove nothing.
    EXPECT_TRUE(widget<QLineEdit>("Edit1")->isHidden());
    EXPECT_EQ(widget<QLineEdit>("Edit1")->font().pixelSize(), 84);
    EXPECT_TRUE(widget<QLineEdit>("Edit1")->font().bold());
    EXPECT_EQ(widget<QLabel>("Label1")->font().pixelSize(), 13);
    EXPECT_TRUE(widget<QLabel>("Label1")->font().bold());
    EXPECT_EQ(widget<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(widget<QPushButton>("Button5")->font().bold());
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(0), QStringLiteral("欢迎使用你画我猜辅助！~"));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("  F4 开始画图 F2 停止画图"));
    EXPECT_FALSE(widget<drawtool::TStatusBar>("StatusBar1")->panelText(2).isEmpty());
    // The state follows the controls.
    EXPECT_EQ(form->state.threshold, 160);
    EXPECT_EQ(form->state.speedText, "3");
    // Changed through the widgets and read back from the state with no event processing in
    // between, so the state has to be updated directly by the change.
    widget<QCheckBox>("chk1")->setChecked(true);
    widget<QCheckBox>("chk3")->setChecked(true);
    widget<QLineEdit>("Edit3")->setText(QStringLiteral("7"));
    EXPECT_TRUE(form->state.hollow);
    EXPECT_TRUE(form->state.quickDraw);
    EXPECT_EQ(form->state.speedText, "7");
}

TEST_F(WindowTest, MenuItemsInOrderWithCaptionsAndShortcuts) {
    // One top-level menu with its entries in order. An entry's first string is the object name,
    // which is checked for separators too.
    struct Item {
        const char* menu;
        const char* menuCaption;
        std::vector<std::pair<const char*, const char*>> items;  // name, caption ("-": separator)
    };
    const Item menus[] = {
        {"N1", "文件", {{"N3", "打开"}, {"N18", "启动游戏"}, {"N15", "进入网页画猜"}, {"N4", "-"}, {"N5", "退出"}}},
        {"N6", "设置",
         {{"N7", "开启置顶"}, {"N8", "取消置顶"}, {"LineModeSeparator", "-"}, {"LineModeItem", "直线模式"},
          {"FailsafeItem", "鼠标移动即停止"}, {"PaletteItem", "标记调色板…"},
          {"BrushItem", "标记画笔大小…"}}},
        {"N9", "工具",
         {{"F41", "开始绘图 F4"}, {"F21", "取消绘图 F2"}, {"ColourDrawItem", "彩色画图 Shift+F4"}, {"N12", "网络搜图"},
          {"N11", "屏幕切图"}}},
        {"N2", "功能热键", {{"N10", "快捷键"}, {"N13", "-"}, {"N14", "关于"}}},
        {"N16", "帮助", {{"N17", "打开帮助说明"}}},
    };
    QList<QAction*> top = widget<QMenuBar>("MainMenu1")->actions();
    // Guards the indexing by m below; the count of actions is asserted for each menu for the same
    // reason.
    ASSERT_EQ(top.size(), 5);
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(menus[m].menu);
        QMenu* menu = top[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(menus[m].menu));
        EXPECT_EQ(menu->title(), QString::fromUtf8(menus[m].menuCaption));
        QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].items.size()));
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(menus[m].items[i].first));
            // Turned into a std::string because == on two const char* compares addresses, not
            // texts.
            if (std::string(menus[m].items[i].second) == "-")
                EXPECT_TRUE(actions[i]->isSeparator());
            else
                EXPECT_EQ(actions[i]->text(), QString::fromUtf8(menus[m].items[i].second));
        }
    }
    // Key shortcuts of the window, not global hotkeys: with Qt::WindowShortcut they act while the
    // window is active, and none of F1, F5 and F6 is among the keys registered at creation.
    EXPECT_EQ(widget<QAction>("N3")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(widget<QAction>("N12")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(widget<QAction>("N11")->shortcut(), QKeySequence(Qt::Key_F6));
    for (QAction* action : {widget<QAction>("N3"), widget<QAction>("N12"), widget<QAction>("N11")})
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
}

TEST_F(WindowTest, EachMenuItemRunsItsOwnCommand) {
    // Chosen from the menu, each item runs the command of its name, as its status says.
    const std::pair<const char*, const char*> items[] = {
        {"N3", "打开：图片文件"},
        {"N15", "未设置：网页画猜地址"},
        {"N7", "开启：窗口置顶"},
        {"N8", "关闭：窗口置顶"},
        {"LineModeItem", "开启：直线模式"},
        {"FailsafeItem", "关闭：鼠标移动即停止"},
        {"F41", "按F4后开始绘图"},
        {"F21", "按F2后取消绘图"},
        {"N10", "显示：热键菜单"},
        {"N14", "显示：关于"},
    };
    for (const auto& [name, status] : items) {
        SCOPED_TRACE(name);
        // Emptied before each item, so that a command that says nothing cannot pass on the text of
        // the one before.
        widget<drawtool::TStatusBar>("StatusBar1")->setPanelText(1, QString());
        widget<QAction>(name)->trigger();
        EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QString::fromUtf8(status));
    }
    // The two toggles go opposite ways: a single trigger turned line mode on and the failsafe off,
    // which agrees with their two status texts in the table.
    EXPECT_TRUE(form->state.lineMode);
    EXPECT_FALSE(form->state.failsafe);
}

TEST_F(WindowTest, CreationRegistersTheHotkeysInOrderAndStartsSkelm) {
    using platform::memory::HotKeyRegistration;
    const auto h = form->handle();
    // Taken before form.reset(), since the atoms are still needed once the object that holds them
    // is destroyed.
    const auto atoms = form->HotkeyAtoms;  // a copy: the window goes below
    // Each row is window, identifier, modifiers and key, in the order of registration. The
    // identifiers run from atoms[1] to atoms[7]; atoms[0] belongs to no hotkey here, yet it must
    // differ from the others too. The list is compared as a whole, so a new hotkey or a changed
    // order has to be entered here.
    const std::vector<HotKeyRegistration> expected = {
        {h, atoms[1], 2, 0x31}, {h, atoms[2], 1, 0x32}, {h, atoms[3], 2, 0x32}, {h, atoms[4], 0, 0x71}, {h, atoms[5], 0, 0x73},
        {h, atoms[6], 0, 0x72},  // F3, the pause
        {h, atoms[7], 4, 0x73},  // Shift+F4, the drawing in colour
    };
    EXPECT_EQ(platform::memory::registeredHotKeys(), expected);
    // Distinct atoms of "0" .. "7".
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j) EXPECT_NE(atoms[i], atoms[j]);
    const auto& calls = platform::memory::recordedProcessCalls();
    ASSERT_FALSE(calls.empty());
    // Just the first process call is pinned; later ones during creation would not disturb the
    // test.
    EXPECT_EQ(calls.front(), (platform::memory::ProcessCall{platform::memory::ProcessCall::Kind::Start, "Skelm.dll", 0}));

    // Destroying the form must give up both the hotkeys and the atoms. The delete that follows
    // hands the atom back, the sign that there was none left to delete.
    form.reset();
    EXPECT_TRUE(platform::memory::registeredHotKeys().empty());
    EXPECT_EQ(platform::globalDeleteAtom(static_cast<platform::Atom16>(atoms[1])), atoms[1]) << "the atom is gone";
}

}  // namespace
}  // namespace windowtest
