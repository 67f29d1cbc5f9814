#pragma once
// What the drawing tool tells the player about the desktop session it runs in: what works on a
// Wayland desktop through XWayland, a start point no drawing can reach, and a screen cut that
// found no way to read the screen.
#include <QString>

#include "platform/screen.h"
#include "platform/session.h"

namespace drawtool::texts {

// How the game's browser is run under XWayland, for the messages below.
inline const QString kBrowserUnderXWayland =
    QStringLiteral("请让游戏的浏览器在 XWayland 下运行：Chromium 加参数 --ozone-platform=x11，"
                   "Firefox 先设环境变量 MOZ_ENABLE_WAYLAND=0");

// The log's line at start on a Wayland desktop or XWayland; empty on an ordinary X11 desktop.
QString sessionNotice(const platform::DesktopSession& session);

// F4 over no window the drawing can reach: the log's line and the status bar's word.
QString unreachableStartNotice();
inline const QString kUnreachableStartStatus = QStringLiteral("无法画到鼠标所在的窗口");

// The screen cut found no way to read the screen.
QString screenCaptureFailure(platform::ScreenCaptureFailure failure);

}  // namespace drawtool::texts
