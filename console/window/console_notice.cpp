// The notice file, the service window and the mailbox questions.
#include "console/window/console_notice.h"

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
#include "console/window/control_names.h"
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

NoticePanel::NoticePanel(ConsoleWindow& console) : console_(console), 服务窗口(std::make_unique<ServiceWindow>()) {
    setObjectName(QStringLiteral("NoticePanel"));
    mailOptions_.stop = std::make_shared<std::atomic<bool>>(false);
    控制台时钟 = namedTimer(&console, "控制台时钟");
    控制台时钟->setTimerInterval(5000);
    const common::Settings& settings = console.settings();
    noticeHost_ = settings.value(common::Settings::kNoticeHost).value_or("");
    accessCode_ = common::utf8ToCp936(settings.value(common::Settings::kAccessCode).value_or(""));
    mailHost_ = settings.value(common::Settings::kMailHost).value_or("");
    mailUser_ = settings.value(common::Settings::kMailUser).value_or("");
    bool passwordHeldBack = false;
    mailPassword_ = settings.secretValue(common::Settings::kMailPassword, &passwordHeldBack);
    if (auto port = settings.value(common::Settings::kMailPort)) {
        try {
            std::size_t used = 0;
            const int value = std::stoi(*port, &used);
            if (used == port->size() && value > 0 && value <= 65535) mailOptions_.port = value;
        } catch (const std::exception&) {
        }
    }
    // The password goes out over STLS alone unless the player lets it go in the clear.
    mailOptions_.requireTls =
        common::parseYesNo(settings.value(common::Settings::kMailRequireTls).value_or("")).value_or(true);
    mailOptions_.caFile = settings.value(common::Settings::kMailCaFile).value_or("");
    if (passwordHeldBack) appendLog(服务窗口->编辑框1, kPasswordFileTooOpen);

    connect(控制台时钟, &QTimer::timeout, this, &NoticePanel::CheckNotice);
    connect(服务窗口->按钮1, &QPushButton::clicked, this, &NoticePanel::ReadMailboxQuestions);
    connect(服务窗口->按钮3, &QPushButton::clicked, this, &NoticePanel::ShowNoticeText);
    connect(服务窗口->按钮2, &QPushButton::clicked, this, &NoticePanel::StopNoticeChecks);
}

NoticePanel::~NoticePanel() {
    // A mailbox fetch still under way ends with the console rather than keep the program alive.
    mailOptions_.stop->store(true);
    // A box still open goes with the console.
    for (auto& box : boxes_)
        if (box) delete box.data();
}

void NoticePanel::keep(QMessageBox* box) {
    std::erase_if(boxes_, [](const QPointer<QMessageBox>& b) { return b.isNull(); });
    boxes_.emplace_back(box);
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

void NoticePanel::CheckNotice() {
    // No maker's host: nothing is checked and nothing closes the console.
    if (noticeHost_.empty() || checksStopped_ || checkUnderWay_) return;
    checkUnderWay_ = true;
    fetches_.run(
        [host = noticeHost_] { return notice::fetchNoticeText(host); },
        [this](std::string text) {
            if (checksStopped_) {
                checkUnderWay_ = false;
                return;
            }
            if (text.empty()) {
                keep(showBox(this, kNetworkProblem, kNetworkProblemTitle, [this] { console_.close(); }));
                return;
            }
            const notice::Notice notice = notice::readNotice(text);
            if (!notice.endRequest) {
                checkUnderWay_ = false;
                return;
            }
            // A request without a message still ends the drawing tool, with an empty box.
            keep(showBox(this, fromCp936(notice.message), QString(), [this] {
                checkUnderWay_ = false;
                EndProcessById(console_.state.DrawingToolProcessId);
            }));
        });
}

void NoticePanel::EndProcessById(std::int32_t processId) {
    // Never every process (-1), the process group (0), init (1) or the console itself.
    if (processId <= 1 || processId == static_cast<std::int32_t>(::getpid())) return;
    // Only the drawing tool the console joined, and only while its window still belongs to that
    // process and the process still runs our drawing tool: a process id may be taken again by
    // another program once the drawing tool has ended.
    const ConsoleState& state = console_.state;
    if (state.DrawingToolWindow == kNoWindow || processId != state.DrawingToolProcessId) return;
    if (ProcessIdOfWindow(state.DrawingToolWindow) != processId) return;
    if (!sameProgram(platform::processExecutable(static_cast<std::uint32_t>(processId)), console_.drawingToolProgram()))
        return;
    platform::endProcess(static_cast<std::uint32_t>(processId));
}

void NoticePanel::OpenServiceWindowOnAccessCode() {
    const std::string& code = accessCode_;
    if (code.empty() || common::utf8ToCp936(console_.gameId().toStdString()) != code) return;
    // No owner and not modal; opened again when already open, it comes to the front.
    服务窗口->show();
    服务窗口->raise();
    服务窗口->activateWindow();
}

void NoticePanel::ShowNoticeText() {
    if (noticeTextUnderWay_) return;
    // No host to read from: say so, as the mailbox does, rather than blame a file or the network.
    if (noticeHost_.empty()) {
        appendLog(服务窗口->编辑框1, kNoNoticeHost);
        return;
    }
    noticeTextUnderWay_ = true;
    服务窗口->按钮3->setEnabled(false);
    fetches_.run(
        [host = noticeHost_] { return notice::fetchNoticeText(host); },
        [this](std::string text) {
            noticeTextUnderWay_ = false;
            服务窗口->按钮3->setEnabled(true);
            QPlainTextEdit* log = 服务窗口->编辑框1;
            if (!text.empty()) {
                QString shown = fromCp936(text);
                shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                log->setPlainText(shown);
                return;
            }
            appendLog(log, QStringLiteral("没读取到内容，原因可能是以下两点：\r\n1.") +
                               QString::fromStdString(noticeHost_) +
                               QStringLiteral("/kzt.txt文件不存在 或 内容为空。\r\n2.你的网络不畅通。\r\n"));
        });
}

void NoticePanel::StopNoticeChecks() {
    控制台时钟->setTimerInterval(0);
    checksStopped_ = true;
    appendLog(服务窗口->编辑框1, kUnlocked);
}

void NoticePanel::ReadMailboxQuestions() {
    if (mailUnderWay_) return;
    QPlainTextEdit* log = 服务窗口->编辑框1;
    if (mailHost_.empty()) {
        log->clear();
        appendLog(log, kNoMailHost);
        return;
    }
    mailUnderWay_ = true;
    服务窗口->按钮1->setEnabled(false);
    fetches_.run(
        [host = mailHost_, user = mailUser_, password = mailPassword_, options = mailOptions_] {
            // Without a password there is no login to try.
            if (!password) return mail::MailboxResult{};
            return mail::FetchMarkedMail(host, user, *password, mail::kQuestionMarker, options);
        },
        [this](const mail::MailboxResult& result) {
            mailUnderWay_ = false;
            服务窗口->按钮1->setEnabled(true);
            QPlainTextEdit* log = 服务窗口->编辑框1;
            log->clear();
            for (const std::string& line : mail::mailboxLogLines(result))
                appendLog(log, QString::fromStdString(line) + QStringLiteral("\r\n"));
        });
}

}  // namespace console
