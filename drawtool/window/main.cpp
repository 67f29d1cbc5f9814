// zorvex: the drawing tool.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/program_info.h"
#include "common/settings.h"
#include "common/work_folder.h"
#include "drawtool/window/application.h"
#include "drawtool/window/button_release_on_exit.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/platform_event_pump.h"
#include "drawtool/window/texts.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/toolkit_windows.h"

namespace {

constexpr common::ProgramTexts kHelp{
    "zorvex",
    "The drawing tool: loads a picture (a BMP or JPEG file, a region of the screen, the question\n"
    "word, or the console's \"timu.bmp\"), reduces it to black lines and redraws it in the game's\n"
    "canvas with the mouse. Needs an X11 display.\n"
    "\n"
    "Hotkeys, in any window: F4 draw from the pointer, F2 stop, F3 pause, Alt+2 mark the\n"
    "canvas, Ctrl+1 line, Ctrl+2 circle. Menu: F1 open a picture, F5 search pictures, F6 screen cut.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/zorvex/settings.ini, each key also as ZORVEX_<KEY>.\n"
    "Work folder (\"timu.bmp\"): the program folder when writable, else\n"
    "$XDG_DATA_HOME/zorvex; the setting work_folder names another.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n",
    "绘图工具：读入图片（BMP 或 JPEG 文件、屏幕区域、题目文字或控制台存下的“timu.bmp”），\n"
    "把图片变成黑色线条，再用鼠标画进游戏的画板。需要 X11 显示。\n"
    "\n"
    "热键（任何窗口中有效）：F4 从鼠标处开始绘图，F2 停止，F3 暂停，Alt+2 标记画板，\n"
    "Ctrl+1 画直线，Ctrl+2 画圆。菜单：F1 打开图片，F5 网络搜图，F6 屏幕切图。\n"
    "\n"
    "设置：$XDG_CONFIG_HOME/zorvex/settings.ini，每一项也可用环境变量 ZORVEX_<KEY> 给出。\n"
    "工作文件夹（“timu.bmp”所在处）：程序文件夹可写时就是它，否则是\n"
    "$XDG_DATA_HOME/zorvex；设置项 work_folder 可另指一个。\n"
    "\n"
    "  -h, --help     显示本说明并退出\n"
    "  -V, --version  显示版本并退出\n"};

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = common::answerInfoOptions(argc, argv, kHelp, stdout)) return *answered;
    // The display first: without one the tool can do nothing, and leaves nothing behind (no
    // work folder, no toolkit abort).
    if (std::string why; !platform::desktopReachable(&why)) {
        common::reportNoDisplay(kHelp, why, stderr);
        return 1;
    }
    // Installed, the program folder is not the player's: work (and hand over "timu.bmp") in
    // the folder the console uses too. The console, started from here, inherits it.
    const std::filesystem::path programFolder = common::runningProgramFolder();
    if (auto folder = common::sharedWorkFolder(common::Settings::load(), programFolder)) {
        std::string error;
        if (common::enterWorkFolder(*folder, error)) {
            // "打开帮助说明" opens the notes in the working folder: there they lead to the program's.
            common::linkIntoWorkFolder(programFolder / drawtool::texts::kNotesFile.toStdString());
        } else {
            std::fprintf(stderr, "zorvex: %s: %s\n", folder->c_str(), error.c_str());
        }
    }
    drawtool::releaseHeldButtonOnExit();
    // The tool drives the X11 desktop in screen pixels.
    platform::prepareToolkitForDesktop();
    drawtool::TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvex"));
    try {
        platform::openBackend(platform::BackendKind::X11);
    } catch (const platform::PlatformError& error) {
        common::reportNoDisplay(kHelp, error.what(), stderr);
        return 1;
    }
    int result = 0;
    {
        drawtool::PlatformEventPump pump;
        drawtool::TForm1 form1;
        form1.CreateOverlay();  // Form2 stays hidden until a screen cut
        form1.show();
        result = QApplication::exec();
    }
    platform::closeBackend();
    return result;
}
