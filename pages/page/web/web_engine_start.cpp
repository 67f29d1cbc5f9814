#include "page/web/web_engine_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "common/log_file.h"
#include "pages/web_page_engine.h"
#include "platform/errors.h"

namespace platform {

namespace {

bool runsAsRoot() { return ::geteuid() == 0; }

// The diagnostics log, once it is open; what the terminal's Qt messages went to before.
int diagnosticsDescriptor = -1;
QtMessageHandler terminalMessages = nullptr;

// Qt WebEngine's own categories ("qt.webenginecontext" lists the switches) and the pages'
// console ("js") speak to developers, not to the player; so does its line on a sandbox turned
// off, which it says without a category (the error sink has told the player already).
bool fromTheWebEngine(const char* category, const QString& message) {
    if (!category) return false;
    if (std::strncmp(category, "qt.webengine", 12) == 0 || std::strcmp(category, "js") == 0) return true;
    return std::strcmp(category, "default") == 0 && message.startsWith(QLatin1String("Sandboxing disabled"));
}

void sortMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (diagnosticsDescriptor >= 0 && fromTheWebEngine(context.category, message)) {
        // One write per line: lines from several threads never interleave.
        const std::string line = qFormatLogMessage(type, context, message).toStdString() + "\n";
        (void)!::write(diagnosticsDescriptor, line.data(), line.size());
        return;
    }
    if (terminalMessages) terminalMessages(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Chromium writes to descriptor 2 itself and hands it to its helper processes: that descriptor
// becomes the log. The program's own lines go through stdio's stderr, which moves to a copy of
// the terminal's descriptor.
void divertDiagnostics(const std::filesystem::path& log) {
    std::error_code ignored;
    if (log.has_parent_path()) std::filesystem::create_directories(log.parent_path(), ignored);
    const int logDescriptor = common::openCappedLog(log);  // never through a link; 4 MiB a run
    if (logDescriptor < 0) return;
    const int terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE* terminalStream = terminal >= 0 ? ::fdopen(terminal, "w") : nullptr;
    if (!terminalStream) {
        if (terminal >= 0) ::close(terminal);
        ::close(logDescriptor);
        return;
    }
    std::setvbuf(terminalStream, nullptr, _IONBF, 0);
    std::fflush(stderr);
    ::dup2(logDescriptor, STDERR_FILENO);
    stderr = terminalStream;
    diagnosticsDescriptor = logDescriptor;
    terminalMessages = qInstallMessageHandler(sortMessage);
}

}  // namespace

// The environment is only written here, before any thread of the program runs: a worker that
// reads it (a fetch's proxy settings) must never meet a write.
void prepareWebPageEngine(const std::filesystem::path& diagnosticsLog) {
    if (!diagnosticsLog.empty()) divertDiagnostics(diagnosticsLog);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The pages' views are never looked at: Qt's software scene graph costs no OpenGL context.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The page is never shown: nothing is gained from the GPU, and a desktop without one (or a
    // virtual one) must not make the page fail. Its pixels are never looked at either (the
    // pictures are fetched and decoded by the control), so Chromium draws it as on a small
    // device, with less raster work: a results page of 100 pictures loads about a sixth sooner.
    // Flags the user set come first.
    std::string flags;
    if (const char* own = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = own;
    for (const char* flag : {"--disable-gpu", "--disable-gpu-compositing", "--enable-low-end-device-mode"})
        if (flags.find(flag) == std::string::npos) flags += std::string(flags.empty() ? "" : " ") + flag;
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    // Chromium's sandbox cannot run for root; everyone else keeps it.
    if (runsAsRoot()) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

}  // namespace platform

namespace platform::page {

void startWebEngineOnce() {
    static std::once_flag started;
    std::call_once(started, [] {
        if (runsAsRoot()) reportError(ErrorKind::Page, "page engine: running as root, so Chromium's sandbox is off");
    });
}

}  // namespace platform::page
