// The notice file, the service window and the mailbox questions. The fetches run off the window
// thread so that the console never freezes while a host is slow; their results are handled on
// the window thread, one fetch of each kind at a time.
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/text936.h"
#include "console/mail/marked_mail.h"
#include "console/notice/notice_file.h"
#include "console/window/console_timer.h"
#include "console/window/console_window.h"
#include "console/window/service_window.h"
#include "platform/processes.h"
#include "platform/workers.h"

namespace console {
namespace {

const QString kNetworkProblem = QStringLiteral("你的网络有问题！~请畅通后再使用！~");
const QString kNetworkProblemTitle = QStringLiteral("提示：");
const QString kUnlocked = QStringLiteral("恭喜：解除成功！~\r\n");
const QString kPasswordFileTooOpen =
    QStringLiteral("设置文件的权限过宽（只应其主人可读写），其中的邮箱密码 mail_password 未被使用。\r\n");
const QString kNoMailHost = QStringLiteral("没有设置邮箱服务器 mail_host。\r\n");
const QString kNoNoticeHost = QStringLiteral("没有设置公告服务器 notice_host。\r\n");

// The edit box shows a line break where the system's texts carry "\r\n".
void appendLog(QPlainTextEdit* log, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(shown);
    log->moveCursor(QTextCursor::End);
}

QString fromCp936(const std::string& text) { return QString::fromStdString(common::cp936ToUtf8(text)); }

bool sameProgram(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

}  // namespace

// What the notice checks and the mailbox keep between events.
class ConsoleWindow::NoticeChecks : public QObject {
public:
    explicit NoticeChecks(QObject* parent) : QObject(parent) {}
    ~NoticeChecks() override {
        // A mailbox fetch still under way ends with the console rather than keep the program alive.
        mailOptions.stop->store(true);
        // A box still open goes with the console.
        for (auto& box : boxes)
            if (box) delete box.data();
    }

    std::string noticeHost;  // empty: the notice checks are off
    std::string accessCode;  // code page 936; empty: the service window never opens
    std::string mailHost, mailUser;
    std::optional<std::string> mailPassword;
    mail::MailboxOptions mailOptions{.stop = std::make_shared<std::atomic<bool>>(false)};

    bool checkUnderWay = false;   // a check, or the box it showed, is not finished
    bool checksStopped = false;   // 解除限制 was pressed
    bool noticeTextUnderWay = false;
    bool mailUnderWay = false;
    std::vector<QPointer<QMessageBox>> boxes;
    // The fetches; closed with these checks, so that nothing arrives once they are gone.
    platform::WorkerGroup fetches;

    void keep(QMessageBox* box) {
        std::erase_if(boxes, [](const QPointer<QMessageBox>& b) { return b.isNull(); });
        boxes.emplace_back(box);
    }
};

void ConsoleWindow::connectNotice() {
    notice_ = new NoticeChecks(this);
    notice_->setObjectName(QStringLiteral("NoticeChecks"));
    notice_->noticeHost = settings_.value(common::Settings::kNoticeHost).value_or("");
    notice_->accessCode = common::utf8ToCp936(settings_.value(common::Settings::kAccessCode).value_or(""));
    notice_->mailHost = settings_.value(common::Settings::kMailHost).value_or("");
    notice_->mailUser = settings_.value(common::Settings::kMailUser).value_or("");
    bool passwordHeldBack = false;
    notice_->mailPassword = settings_.secretValue(common::Settings::kMailPassword, &passwordHeldBack);
    if (auto port = settings_.value(common::Settings::kMailPort)) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(*port, &used);
            if (used == port->size() && value > 0 && value <= 65535) notice_->mailOptions.port = value;
        } catch (const std::exception&) {
        }
    }
    // The password goes out over STLS alone unless the player lets it go in the clear.
    notice_->mailOptions.requireTls =
        common::parseYesNo(settings_.value(common::Settings::kMailRequireTls).value_or("")).value_or(true);
    notice_->mailOptions.caFile = settings_.value(common::Settings::kMailCaFile).value_or("");
    if (passwordHeldBack) appendLog(服务窗口->编辑框1, kPasswordFileTooOpen);

    connect(控制台时钟, &QTimer::timeout, this, &ConsoleWindow::CheckNotice);
    connect(ID编辑框, &QLineEdit::textChanged, this, &ConsoleWindow::OpenServiceWindowOnAccessCode);
    connect(服务窗口->按钮1, &QPushButton::clicked, this, &ConsoleWindow::ReadMailboxQuestions);
    connect(服务窗口->按钮3, &QPushButton::clicked, this, &ConsoleWindow::ShowNoticeText);
    connect(服务窗口->按钮2, &QPushButton::clicked, this, &ConsoleWindow::StopNoticeChecks);
}

namespace {

// A message box of the console's own, not modal to anything but the console's program; `then`
// runs when the player has closed it.
QMessageBox* showBox(QObject* context, const QString& text, const QString& title, std::function<void()> then) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("NoticeBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, context, [then = std::move(then)](int) { then(); });
    box->show();
    return box;
}

}  // namespace

void ConsoleWindow::CheckNotice() {
    NoticeChecks& n = *notice_;
    // No maker's host: nothing is checked and nothing closes the console.
    if (n.noticeHost.empty() || n.checksStopped || n.checkUnderWay) return;
    n.checkUnderWay = true;
    n.fetches.run(
        [host = n.noticeHost] { return notice::fetchNoticeText(host); },
        [this](std::string text) {
            NoticeChecks& n = *notice_;
            if (n.checksStopped) {
                n.checkUnderWay = false;
                return;
            }
            if (text.empty()) {
                n.keep(showBox(notice_, kNetworkProblem, kNetworkProblemTitle, [this] { close(); }));
                return;
            }
            const notice::Notice notice = notice::readNotice(text);
            if (!notice.endRequest) {
                n.checkUnderWay = false;
                return;
            }
            // A request without a message still ends the drawing tool, with an empty box.
            n.keep(showBox(notice_, fromCp936(notice.message), QString(), [this] {
                notice_->checkUnderWay = false;
                EndProcessById(state.DrawingToolProcessId);
            }));
        });
}

void ConsoleWindow::EndProcessById(std::int32_t processId) {
    // Never every process (-1), the process group (0), init (1) or the console itself.
    if (processId <= 1 || processId == static_cast<std::int32_t>(::getpid())) return;
    // Only the drawing tool the console joined, and only while its window still belongs to that
    // process and the process still runs our drawing tool: a process id may be taken again by
    // another program once the drawing tool has ended.
    if (state.DrawingToolWindow == kNoWindow || processId != state.DrawingToolProcessId) return;
    if (ProcessIdOfWindow(state.DrawingToolWindow) != processId) return;
    if (!sameProgram(platform::processExecutable(static_cast<std::uint32_t>(processId)), drawingToolProgram_)) return;
    platform::endProcess(static_cast<std::uint32_t>(processId));
}

void ConsoleWindow::OpenServiceWindowOnAccessCode() {
    const std::string& code = notice_->accessCode;
    if (code.empty() || common::utf8ToCp936(ID编辑框->text().toStdString()) != code) return;
    // No owner and not modal; opened again when already open, it comes to the front.
    服务窗口->show();
    服务窗口->raise();
    服务窗口->activateWindow();
}

void ConsoleWindow::ShowNoticeText() {
    NoticeChecks& n = *notice_;
    if (n.noticeTextUnderWay) return;
    // No host to read from: say so, as the mailbox does, rather than blame a file or the network.
    if (n.noticeHost.empty()) {
        appendLog(服务窗口->编辑框1, kNoNoticeHost);
        return;
    }
    n.noticeTextUnderWay = true;
    服务窗口->按钮3->setEnabled(false);
    n.fetches.run(
        [host = n.noticeHost] { return notice::fetchNoticeText(host); },
        [this](std::string text) {
            notice_->noticeTextUnderWay = false;
            服务窗口->按钮3->setEnabled(true);
            QPlainTextEdit* log = 服务窗口->编辑框1;
            if (!text.empty()) {
                QString shown = fromCp936(text);
                shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                log->setPlainText(shown);
                return;
            }
            appendLog(log, QStringLiteral("没读取到内容，原因可能是以下两点：\r\n1.") +
                               QString::fromStdString(notice_->noticeHost) +
                               QStringLiteral("/kzt.txt文件不存在 或 内容为空。\r\n2.你的网络不畅通。\r\n"));
        });
}

void ConsoleWindow::StopNoticeChecks() {
    控制台时钟->setTimerInterval(0);
    notice_->checksStopped = true;
    appendLog(服务窗口->编辑框1, kUnlocked);
}

void ConsoleWindow::ReadMailboxQuestions() {
    NoticeChecks& n = *notice_;
    if (n.mailUnderWay) return;
    QPlainTextEdit* log = 服务窗口->编辑框1;
    if (n.mailHost.empty()) {
        log->clear();
        appendLog(log, kNoMailHost);
        return;
    }
    n.mailUnderWay = true;
    服务窗口->按钮1->setEnabled(false);
    n.fetches.run(
        [host = n.mailHost, user = n.mailUser, password = n.mailPassword, options = n.mailOptions] {
            // Without a password there is no login to try.
            if (!password) return mail::MailboxResult{};
            return mail::FetchMarkedMail(host, user, *password, mail::kQuestionMarker, options);
        },
        [this](const mail::MailboxResult& result) {
            notice_->mailUnderWay = false;
            服务窗口->按钮1->setEnabled(true);
            QPlainTextEdit* log = 服务窗口->编辑框1;
            log->clear();
            for (const std::string& line : mail::mailboxLogLines(result))
                appendLog(log, QString::fromStdString(line) + QStringLiteral("\r\n"));
        });
}

}  // namespace console
