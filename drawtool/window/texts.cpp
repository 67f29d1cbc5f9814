#include "drawtool/window/texts.h"

#include <QStringList>

namespace drawtool::texts {

QString hotkeyHelp() {
    const QString stars(26, QLatin1Char('*'));
    return QStringList{QStringLiteral("【绘图热键】："),
                       QStringLiteral("1.开始绘图(F4)"),
                       QStringLiteral("2.取消绘图(F2)"),
                       stars,
                       QStringLiteral("【获取图片】："),
                       QStringLiteral("1.选择图片(F1)"),
                       QStringLiteral("2.网络搜图(F5)"),
                       QStringLiteral("3.屏幕截图(F6)"),
                       stars,
                       QStringLiteral("提示:[屏幕截图]后,需要点击[图片处理]再画图~"),
                       QString()}
        .join(QStringLiteral("\r\n"));
}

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
