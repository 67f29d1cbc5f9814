/*
 * Builds the messages about the desktop session from fixed sentences and a shared browser hint.
 * The hint carries no full stop of its own, so each function that appends it closes the sentence
 * itself.
 */
#include "drawtool/window/session_texts.h"

namespace drawtool::texts {

QString sessionNotice(const platform::DesktopSession& session) {
    if (!platform::reachesOnlyXWindows(session)) return {};
    QString notice = QStringLiteral("Wayland 会话：本程序经 XWayland 运行。能画到、能识别的只有 X 窗口；"
                                    "热键在 X 窗口有焦点时有效；窗口位置和置顶由合成器决定。");
    if (!session.screenReadable) notice += QStringLiteral("屏幕切图经桌面截图服务完成。");
    return notice + kBrowserUnderXWayland + QStringLiteral("。");
}

QString unreachableStartNotice() {
    return QStringLiteral("无法画到鼠标所在的窗口：它不是 X 窗口，收不到本程序的鼠标，没有画图。") + kBrowserUnderXWayland +
           QStringLiteral("。");
}

QString screenCaptureFailure(platform::ScreenCaptureFailure failure) {
    using platform::ScreenCaptureFailure;
    switch (failure) {
        case ScreenCaptureFailure::NoDesktop:
            return QStringLiteral("截图失败：没有可用的桌面。");
        case ScreenCaptureFailure::ServerRefused:
            return QStringLiteral("截图失败：X 服务器不提供屏幕图像（Wayland 会话），"
                                  "也找不到桌面截图服务（xdg-desktop-portal）。");
        case ScreenCaptureFailure::ServiceRefused:
            return QStringLiteral("截图失败：桌面截图服务拒绝了截图，或截图被取消。");
        // Leaves the switch for the general message below, which also answers a value outside the
        // listed ones. Without a default label, compilers can warn when a new enumerator is not
        // handled here.
        case ScreenCaptureFailure::ServiceFailed:
            break;
    }
    return QStringLiteral("截图失败：桌面截图服务没有给出可读的屏幕图像。");
}

}  // namespace drawtool::texts
