// Pictaro: the game console.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "common/log_file.h"
#include "common/program_info.h"
#include "common/settings.h"
#include "common/work_folder.h"
#include "console/window/console_window.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/qt/desktop_program.h"
#ifdef ZORVEX_WEB_PAGE_ENGINE
#include "pages/web_page_engine.h"
#endif

namespace {

constexpr common::ProgramTexts kHelp{
    "Pictaro",
    "The game console: places itself inside the drawing tool's window (start zorvex first, or\n"
    "press its \"启动游戏\"), reads the question word from the game window, searches pictures for\n"
    "it and hands the chosen one to the drawing tool as \"timu.bmp\". Needs an X11 display.\n"
    "\n"
    "Files: Vendra.so, KEplugin.so and KEdata/ beside the program. Settings:\n"
    "$XDG_CONFIG_HOME/zorvex/settings.ini, each key also as ZORVEX_<KEY>. The web engine's\n"
    "diagnostics: $XDG_STATE_HOME/zorvex/Pictaro.log.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n",
    "游戏控制台：嵌入绘图工具的窗口（先运行 zorvex，或点击它的“启动游戏”），从游戏窗口识别题目，\n"
    "为题目搜图，并把选中的图片存为“timu.bmp”交给绘图工具。需要 X11 显示。\n"
    "\n"
    "文件：程序旁的 Vendra.so、KEplugin.so 和 KEdata/。设置：\n"
    "$XDG_CONFIG_HOME/zorvex/settings.ini，每一项也可用环境变量 ZORVEX_<KEY> 给出。网页引擎的\n"
    "诊断信息：$XDG_STATE_HOME/zorvex/Pictaro.log。\n"
    "\n"
    "  -h, --help     显示本说明并退出\n"
    "  -V, --version  显示版本并退出\n"};

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = common::answerInfoOptions(argc, argv, kHelp, stdout)) return *answered;
    // The display first: without one the console can do nothing, and leaves nothing behind (no
    // work folder, no toolkit abort).
    if (std::string why; !platform::desktopReachable(&why)) {
        common::reportNoDisplay(kHelp, why, stderr);
        return 1;
    }
    // The same work folder as the drawing tool's, where both find "timu.bmp".
    if (auto folder = common::sharedWorkFolder(common::Settings::load(), common::runningProgramFolder())) {
        std::string error;
        if (!common::enterWorkFolder(*folder, error)) {
            std::fprintf(stderr, "Pictaro: %s; timu.bmp is written nowhere else\n", common::workFolderProblem().c_str());
        }
    }
    platform::qt::DesktopProgram program(argc, argv, {.texts = kHelp, .beforeApplication = [] {
#ifdef ZORVEX_WEB_PAGE_ENGINE
        // Chromium's diagnostics are for developers: into the log, so that the terminal keeps the
        // console's own lines.
        platform::prepareWebPageEngine(common::logFilePath("Pictaro").value_or(std::filesystem::path()));
#endif
    }});
    // The layer's errors: a line on the terminal, their kind beside their text, and the same line
    // in the diagnostics log once the web engine has moved descriptor 2 there (stdio's stderr
    // then stays the terminal).
    platform::setErrorSink([](platform::ErrorKind kind, const std::string& message) {
        const std::string line = platform::errorLine("Pictaro", kind, message);
        std::fputs(line.c_str(), stderr);
        if (::fileno(stderr) != STDERR_FILENO) (void)!::write(STDERR_FILENO, line.data(), line.size());
    });
    // The program runs until the console window is gone, whatever the service window does.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!program.openDesktop()) return 1;
    program.run([&program] {
        console::ConsoleOptions options;
#ifdef ZORVEX_WEB_PAGE_ENGINE
        // Chromium starts with an empty page once the window is up, not at the first search.
        options.webPageEngine = [] { return platform::webPageEngine(); };
#endif
        console::ConsoleWindow window(std::move(options));
        QObject::connect(&window, &console::ConsoleWindow::closed, &program.application(), &QApplication::quit);
        window.show();
        return QApplication::exec();
    });
    return 0;
}
