// zorvex: the drawing tool.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "common/program_info.h"
#include "common/settings.h"
#include "common/work_folder.h"
#include "drawtool/state/hotkey_settings.h"
#include "drawtool/window/instance_messages.h"
#include "drawtool/window/button_release_on_exit.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/texts.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/hotkeys.h"
#include "platform/qt/desktop_program.h"
#include "platform/single_instance.h"

namespace {

constexpr common::ProgramTexts kHelp{
    "zorvex",
    "The drawing tool: loads a picture (a BMP or JPEG file, a region of the screen, the question\n"
    "word, or the console's \"timu.bmp\"), reduces it to black lines and redraws it in the game's\n"
    "canvas with the mouse. Needs an X11 display.\n"
    "\n"
    "Hotkeys, in any window: F4 draw from the pointer, F2 stop, F3 pause, Alt+2 mark the\n"
    "canvas, Ctrl+1 line, Ctrl+2 circle, Shift+F4 draw in the game's colours. Menu: F1 open a\n"
    "picture, F5 search pictures, F6 screen cut.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/zorvex/settings.ini, each key also as ZORVEX_<KEY>.\n"
    "Work folder (\"timu.bmp\"): the program folder when writable, else\n"
    "$XDG_DATA_HOME/zorvex; the setting work_folder names another.\n"
    "\n"
    "One zorvex runs per desktop: a second start brings the first window forward.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --send KEY     hand a hotkey (F4, F2, F3, Alt+2, Ctrl+1, Ctrl+2, Shift+F4, or the key a hotkey_*\n"
    "                 setting gives it) to the running zorvex, for the desktop's own shortcuts\n",
    "绘图工具：读入图片（BMP 或 JPEG 文件、屏幕区域、题目文字或控制台存下的“timu.bmp”），\n"
    "把图片变成黑色线条，再用鼠标画进游戏的画板。需要 X11 显示。\n"
    "\n"
    "热键（任何窗口中有效）：F4 从鼠标处开始绘图，F2 停止，F3 暂停，Alt+2 标记画板，\n"
    "Ctrl+1 画直线，Ctrl+2 画圆，Shift+F4 用游戏调色板彩色画图。菜单：F1 打开图片，F5 网络搜图，\n"
    "F6 屏幕切图。\n"
    "\n"
    "设置：$XDG_CONFIG_HOME/zorvex/settings.ini，每一项也可用环境变量 ZORVEX_<KEY> 给出。\n"
    "工作文件夹（“timu.bmp”所在处）：程序文件夹可写时就是它，否则是\n"
    "$XDG_DATA_HOME/zorvex；设置项 work_folder 可另指一个。\n"
    "\n"
    "每个桌面只运行一个 zorvex：再次启动会把已运行的窗口显示到最前。\n"
    "\n"
    "  -h, --help     显示本说明并退出\n"
    "  -V, --version  显示版本并退出\n"
    "  --send KEY     把热键（F4、F2、F3、Alt+2、Ctrl+1、Ctrl+2、Shift+F4，或 hotkey_* 设置给它的键）\n"
    "                 交给正在运行的 zorvex，供桌面自己的快捷键使用\n",
    "[--send KEY]"};

bool chinese() { return common::messageLanguage() == common::MessageLanguage::Chinese; }

// zorvex --send KEY: the running zorvex acts on KEY as on its hotkey. 0 when it took it.
int sendHotKey(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(chinese() ? "zorvex：--send 需要一个键名，例如 F4\n" : "zorvex: --send needs one key name, such as F4\n", stderr);
        common::printUsage(kHelp, stderr);
        return 2;
    }
    const std::string_view name = argv[2];
    const auto keys = drawtool::parseKeyCombination(name);
    if (!keys) {
        std::fprintf(stderr, chinese() ? "zorvex：未知的键“%s”\n" : "zorvex: unknown key '%s'\n", argv[2]);
        return 2;
    }
    if (std::string why; !platform::desktopReachable(&why)) {
        common::reportNoDisplay(kHelp, why, stderr);
        return 1;
    }
    try {
        platform::openBackend(platform::BackendKind::X11);
    } catch (const platform::PlatformError& error) {
        common::reportNoDisplay(kHelp, error.what(), stderr);
        return 1;
    }
    const platform::InstanceAnswer answer =
        platform::sendToInstance(drawtool::kInstanceName,
                                 {drawtool::kSentHotKey, platform::hotKeyLParam(keys->modifiers, keys->virtualKey)},
                                 drawtool::kInstanceAnswerMilliseconds);
    platform::closeBackend();
    switch (answer) {
    case platform::InstanceAnswer::Taken:
        return 0;
    case platform::InstanceAnswer::Refused:
        std::fprintf(stderr, chinese() ? "zorvex：“%s”不是 zorvex 的热键\n" : "zorvex: '%s' is no hotkey of zorvex\n", argv[2]);
        return 2;
    case platform::InstanceAnswer::NoneRunning:
        std::fputs(chinese() ? "zorvex：这个桌面上没有运行中的 zorvex\n" : "zorvex: no zorvex runs on this display\n", stderr);
        return 1;
    case platform::InstanceAnswer::NoAnswer:
        break;
    }
    std::fputs(chinese() ? "zorvex：运行中的 zorvex 没有回应\n" : "zorvex: the running zorvex did not answer\n", stderr);
    return 1;
}

// Claims the desktop's one place for this copy. Held by a running copy: that one comes
// forward and this start ends (its exit status in *ended).
bool claimPlace(drawtool::TForm1*& running, int* ended) {
    auto handler = [&running](const platform::InstanceMessage& message) {
        return running && running->TakeInstanceMessage(message);
    };
    // Twice: a holder that ends between the claim and the message leaves the place free.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (platform::claimInstance(drawtool::kInstanceName, handler)) return true;
        switch (platform::sendToInstance(drawtool::kInstanceName, {drawtool::kComeForward, 0},
                                         drawtool::kInstanceAnswerMilliseconds)) {
        case platform::InstanceAnswer::Taken:
        case platform::InstanceAnswer::Refused:
            *ended = 0;
            return false;
        case platform::InstanceAnswer::NoneRunning:
            continue;
        case platform::InstanceAnswer::NoAnswer:
            std::fputs(chinese() ? "zorvex：已有一个 zorvex 在运行，但它没有回应\n"
                                 : "zorvex: a zorvex runs already, but does not answer\n",
                       stderr);
            *ended = 1;
            return false;
        }
    }
    *ended = 1;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--send") return sendHotKey(argc, argv);
    if (auto answered = common::answerInfoOptions(argc, argv, kHelp, stdout)) return *answered;
    // The layer's errors: a line each on standard error, their kind beside their text.
    platform::setErrorSink([](platform::ErrorKind kind, const std::string& message) {
        std::fputs(platform::errorLine("zorvex", kind, message).c_str(), stderr);
    });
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
            std::fprintf(stderr, "zorvex: %s; timu.bmp is written nowhere else\n", common::workFolderProblem().c_str());
        }
    }
    drawtool::releaseHeldButtonOnExit();
    platform::qt::DesktopProgram program(
        argc, argv, {.texts = kHelp, .errorBox = [](QWidget* parent, const QString& text) {
                         drawtool::dialogs().showError(parent, text);
                     }});
    if (!program.openDesktop()) return 1;
    // One drawing tool per desktop: a second start shows the first one and ends.
    drawtool::TForm1* running = nullptr;
    if (int ended = 0; !claimPlace(running, &ended)) return ended;
    const int result = program.run([&running] {
        drawtool::TForm1 form1;
        running = &form1;
        form1.CreateOverlay();  // Form2 stays hidden until a screen cut
        form1.show();
        const int result = QApplication::exec();
        running = nullptr;
        return result;
    });
    platform::releaseInstance(drawtool::kInstanceName);
    return result;
}
