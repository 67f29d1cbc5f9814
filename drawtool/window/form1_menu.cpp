// The main window's menu bar, built from one table: each item's object name, caption, shortcut
// and the command it runs, in the order the menus show them.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "drawtool/window/form1.h"

namespace drawtool {
namespace {

enum class Entry { Command, Option, Separator };

struct MenuItem {
    Entry entry;
    const char* name;
    const char* caption;  // UTF-8; a separator has none
    int key = 0;          // the shortcut while the window has the focus; 0 none
    void (TForm1::*command)() = nullptr;
    // An option: checkable, shown as the state holds it, its handler told the new value.
    void (TForm1::*option)(bool) = nullptr;
    bool DrawToolState::*optionState = nullptr;
    // The caption ends in the name of this hotkey, as the settings place it.
    bool namesColourHotKey = false;
};

struct Menu {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

const std::vector<Menu>& menuBarLayout() {
    static const std::vector<Menu> layout = {
        {"N1", "文件",
         {{Entry::Command, "N3", "打开", Qt::Key_F1, &TForm1::N3Click},
          {Entry::Command, "N18", "启动游戏", 0, &TForm1::N18Click},
          {Entry::Command, "N15", "进入网页画猜", 0, &TForm1::N15Click},
          {Entry::Separator, "N4", nullptr},
          {Entry::Command, "N5", "退出", 0, &TForm1::N5Click}}},
        {"N6", "设置",
         {{Entry::Command, "N7", "开启置顶", 0, &TForm1::N7Click},
          {Entry::Command, "N8", "取消置顶", 0, &TForm1::N8Click},
          {Entry::Separator, "LineModeSeparator", nullptr},
          {Entry::Option, "LineModeItem", "直线模式", 0, nullptr, &TForm1::LineModeItemClick, &DrawToolState::lineMode},
          {Entry::Option, "FailsafeItem", "鼠标移动即停止", 0, nullptr, &TForm1::FailsafeItemClick,
           &DrawToolState::failsafe},
          {Entry::Command, "PaletteItem", "标记调色板…", 0, &TForm1::PaletteItemClick},
          {Entry::Command, "BrushItem", "标记画笔大小…", 0, &TForm1::BrushItemClick}}},
        {"N9", "工具",
         {{Entry::Command, "F41", "开始绘图 F4", 0, &TForm1::F41Click},
          {Entry::Command, "F21", "取消绘图 F2", 0, &TForm1::F21Click},
          {Entry::Command, "ColourDrawItem", "彩色画图 ", 0, &TForm1::ColourDrawItemClick, nullptr, nullptr, true},
          {Entry::Command, "N12", "网络搜图", Qt::Key_F5, &TForm1::N12Click},
          {Entry::Command, "N11", "屏幕切图", Qt::Key_F6, &TForm1::N11Click}}},
        {"N2", "功能热键",
         {{Entry::Command, "N10", "快捷键", 0, &TForm1::N10Click},
          {Entry::Separator, "N13", nullptr},
          {Entry::Command, "N14", "关于", 0, &TForm1::N14Click}}},
        {"N16", "帮助", {{Entry::Command, "N17", "打开帮助说明", 0, &TForm1::N17Click}}},
    };
    return layout;
}

}  // namespace

void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const QString colourHotKey =
        QString::fromStdString(hotkeys_.hotkeys[static_cast<std::size_t>(HotKeyAction::Colour)].name);
    for (const Menu& layout : menuBarLayout()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(layout.caption));
        menu->setObjectName(QString::fromLatin1(layout.name));
        for (const MenuItem& item : layout.items) {
            QAction* action = item.entry == Entry::Separator ? menu->addSeparator()
                                                             : menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            if (item.namesColourHotKey) action->setText(action->text() + colourHotKey);
            if (item.key != 0) {
                action->setShortcut(QKeySequence(item.key));
                // Menu shortcuts work only while this window has the keyboard focus.
                action->setShortcutContext(Qt::WindowShortcut);
            }
            if (item.entry == Entry::Command) connect(action, &QAction::triggered, this, item.command);
            if (item.entry == Entry::Option) {
                action->setCheckable(true);
                action->setChecked(state.*item.optionState);
                connect(action, &QAction::toggled, this, item.option);
            }
        }
    }
}

}  // namespace drawtool
