/*
 * Builds two help texts on each call, as lists of lines joined by CR LF. The hotkey text takes its
 * seven drawing keys from the setup passed in, so it follows changed settings, while the keys in
 * its picture section are fixed wording. The about text varies only with kVersion.
 */
#include "drawtool/window/texts.h"

#include <QStringList>

namespace drawtool::texts {

QString hotkeyHelp(const HotKeySetup& hotkeys) {
    // Menu items and buttons are named in brackets by their captions as the window shows them.
    const QString stars(26, QLatin1Char('*'));
    // The action's enumerator value is the index into hotkeys, so that array must keep the order
    // of HotKeyAction. A Draw entry named F4 makes the first line read 开始绘图(F4).
    auto key = [&](HotKeyAction action) {
        return QString::fromStdString(hotkeys.hotkeys[static_cast<std::size_t>(action)].name);
    };
    // The empty last element makes join end the text with a CR LF after the hint.
    return QStringList{QStringLiteral("【绘图热键】（任何窗口中都有效）："),
                       QStringLiteral("1.开始绘图(%1)：从鼠标所在处开始，并记下起点").arg(key(HotKeyAction::Draw)),
                       QStringLiteral("2.取消绘图(%1)").arg(key(HotKeyAction::Stop)),
                       QStringLiteral("3.暂停绘图(%1)：再按一次继续").arg(key(HotKeyAction::Pause)),
                       QStringLiteral("4.记下第二点(%1)").arg(key(HotKeyAction::Mark)),
                       QStringLiteral("5.画直线(%1)：从起点到第二点").arg(key(HotKeyAction::Line)),
                       QStringLiteral("6.画圆(%1)：以起点为圆心，经过第二点").arg(key(HotKeyAction::Circle)),
                       QStringLiteral("7.彩色画图(%1)：用标记的调色板从鼠标所在处画彩色图").arg(key(HotKeyAction::Colour)),
                       QStringLiteral("（热键可在设置文件中改动：hotkey_draw、hotkey_stop、hotkey_pause、hotkey_mark、hotkey_line、hotkey_circle、hotkey_colour）"),
                       stars,
                       QStringLiteral("【获取图片】（本窗口中有效）："),
                       QStringLiteral("1.[打开](F1)：选择图片文件"),
                       QStringLiteral("2.[网络搜图](F5)"),
                       QStringLiteral("3.[屏幕切图](F6)"),
                       stars,
                       QStringLiteral("提示:[屏幕切图]后,需要点击[F6截图后处理]再画图~"),
                       QString()}
        .join(QStringLiteral("\r\n"));
}

// Without an empty last element the text ends in the version itself, 版本 15.04.04, with no line
// break after it.
QString about() {
    return QStringList{QStringLiteral("声明: "),
                       QStringLiteral("1.版本号由发布的年、月、日组成，数字越大越新；"),
                       QStringLiteral("2.本程序由爱好者在原作基础上修改而成，仅在交流群内免费分享；"),
                       QStringLiteral("3.本程序为绿色版，解压即用，无需安装，删除文件夹即可卸载；"),
                       QStringLiteral("4.本程序供大家免费使用，发现问题欢迎到交流群反馈。"),
                       QStringLiteral("—— Tamlo  交流群 150404  版本 ") + kVersion}
        .join(QStringLiteral("\r\n"));
}

}  // namespace drawtool::texts
