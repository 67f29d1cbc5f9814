// The commands of the main window's menu that act on the window and the program: open a picture,
// start the console, quit, topmost, the saved options, the capture and the help boxes.
#include <QApplication>
#include <QTimer>
#include <chrono>

#include "drawtool/state/drawing_options.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/form2.h"
#include "drawtool/window/open_filter.h"
#include "drawtool/window/texts.h"
#include "platform/processes.h"

namespace drawtool {

void TForm1::ChoosePicture() {
    std::optional<QString> chosen = dialogs().chooseOpenFile(this, qtFilter(texts::kOpenFilter),
                                                             qtFilterEntries(texts::kOpenFilter).value(0),
                                                             dlgOpen1FileName);
    if (chosen) dlgOpen1FileName = *chosen;
    // Cancelling keeps the dialog's last confirmed choice.
    state.picturePath = dlgOpen1FileName.toStdString();
}

void TForm1::N3Click() {
    runCommand([&] {
        setStatus(QStringLiteral("打开：图片文件"));
        ChoosePicture();
        common::Picture picture;
        loadPrepareAndShow(picture);
    });
}

void TForm1::N18Click() {
    runCommand([&] {
        // One console per window: the one this window holds comes forward with it.
        if (heldConsole() != 0) {
            comeForward();
            setStatus(texts::kConsoleRunsStatus);
            return;
        }
        // A console started a moment ago joins the window within seconds: none more meanwhile.
        constexpr auto kConsoleJoinTime = std::chrono::seconds(20);
        const auto now = std::chrono::steady_clock::now();
        if (consoleStarting_ && now - consoleStartedAt_ < kConsoleJoinTime) {
            setStatus(texts::kConsoleStartingStatus);
            return;
        }
        consoleStarting_ = platform::startProgram("Pictaro");
        consoleStartedAt_ = now;
    });
}

void TForm1::Button5Click() { N18Click(); }

void TForm1::N5Click() {
    // A drawing under way ends at its next scan position (as after F2), then the program.
    if (drawing_) state.cancelRequested = 1;
    QApplication::quit();
}

void TForm1::N7Click() {
    runCommand([&] {
        setStatus(QStringLiteral("开启：窗口置顶"));
        setTopmost(true);
    });
}

void TForm1::N8Click() {
    runCommand([&] {
        setStatus(QStringLiteral("关闭：窗口置顶"));
        setTopmost(false);
    });
}

void TForm1::LineModeItemClick(bool checked) {
    state.lineMode = checked;
    setStatus(checked ? QStringLiteral("开启：直线模式") : QStringLiteral("关闭：直线模式"));
    saveSetting(kLineModeKey, checked ? "1" : "0");
}

void TForm1::FailsafeItemClick(bool checked) {
    state.failsafe = checked;
    setStatus(checked ? QStringLiteral("开启：鼠标移动即停止") : QStringLiteral("关闭：鼠标移动即停止"));
    saveSetting(kFailsafeKey, checked ? "1" : "0");
}

void TForm1::saveSetting(std::string_view key, const std::string& value) {
    if (!SaveSetting(settingsPath_, key, value))
        state.appendLog("设置文件无法写入：" + (settingsPath_.empty() ? std::string("（无配置目录）") : settingsPath_));
}

void TForm1::F41Click() { setStatus(QStringLiteral("按F4后开始绘图")); }

void TForm1::F21Click() { setStatus(QStringLiteral("按F2后取消绘图")); }

void TForm1::N11Click() {
    runCommand([&] {
        setStatus(QStringLiteral("执行：屏幕截图"));
        CreateOverlay()->Timer1->start();
    });
}

void TForm1::N10Click() {
    setStatus(QStringLiteral("显示：热键菜单"));
    dialogs().showMessage(this, texts::hotkeyHelp(hotkeys_), QStringLiteral("快捷键介绍："));
}

void TForm1::N14Click() {
    setStatus(QStringLiteral("显示：关于"));
    dialogs().showMessage(this, texts::about(), QStringLiteral("关于："));
}

}  // namespace drawtool
