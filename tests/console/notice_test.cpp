// The notice file, the service window and the mailbox questions in the console on the memory
// desktop: the notice's boxes and what follows them, the drawing tool ended only when it is
// still ours, one check at a time, the access code, and the service window's three buttons.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

#include <fstream>

#include "common/text936.h"
#include "console/mail/marked_mail.h"
#include "console/window/console_timer.h"
#include "console/window/service_window.h"
#include "memory/memory_desktop.h"
#include "memory/memory_processes.h"
#include "tests/console/console_fixture.h"
#include "tests/support/dovecot_server.h"

namespace consoletest {
namespace {

using testsupport::respond;
using Kind = platform::memory::ProcessCall::Kind;

// The id the drawing tool gets in the memory process table; an End call recorded for it is what
// the tests take as the tool having been ended.
constexpr std::uint32_t kToolProcess = 4242;
const QString kNetworkProblem = QStringLiteral("你的网络有问题！~请畅通后再使用！~");

// Notice files and mail bodies are served in code page 936 while the windows' texts are compared
// as QString, so the console has to convert them on the way.
std::string gbk(const char* utf8) { return common::utf8ToCp936(utf8); }

// The message box on screen, if any (the console's boxes are top-level windows of their own).
QMessageBox* openBox() {
    // A closed box can linger among the top-level widgets, so only a visible one counts. This lets
    // waitForBox look for the next box right after the player's OK.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Keeps order and repeats, so comparing with a list of one id also shows that the tool was ended
// just once since the record was last cleared.
std::vector<std::uint32_t> endedProcesses() {
    std::vector<std::uint32_t> ended;
    for (const auto& call : platform::memory::recordedProcessCalls())
        if (call.kind == Kind::End) ended.push_back(call.processId);
    return ended;
}

class Notice : public ConsoleTest {
protected:
    // Removes boxes a test left open, since openBox would find them in the next test. A deleted
    // widget leaves the top-level list, which ends the loop.
    void TearDown() override {
        while (QMessageBox* box = openBox()) delete box;
        ConsoleTest::TearDown();
    }
    // Asks the server for its port at each call, because some tests replace the server between
    // cases.
    std::string noticeHost() const { return "127.0.0.1:" + std::to_string(server->port()); }
    // The console joined our drawing tool, with the notice host set.
    void makeNoticeConsole(const std::string& more = {}) {
        // The tool comes first, so that the console made after it can join it. The calls recorded
        // up to then are cleared, so endedProcesses shows only what the test itself brings about.
        makeDrawingTool("", kToolProcess);
        makeConsole(defaultSettings() + "\nnotice_host = " + noticeHost() + "\n" + more);
        platform::memory::clearRecordedProcessCalls();
    }
    // Adding the same path again replaces its answer, so a test can change the file between two
    // checks.
    void serve(testsupport::HttpResponse response) { server->add("/kzt.txt", std::move(response)); }
    // Runs the event loop while it waits, since the box is opened on this same thread. Gives null
    // when the limit passes, so callers assert the result before they use it.
    QMessageBox* waitForBox(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        pumpUntil([] { return openBox() != nullptr; }, limit);
        return openBox();
    }
    // The player presses OK.
    static void accept(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }
};

TEST_F(Notice, AnEndRequestShowsItsMessageThenEndsTheDrawingTool) {
    struct Case {
        const char* what;
        testsupport::HttpResponse file;
        const char* message;  // UTF-8
    };
    std::string big = "1\r\n" + gbk("再见") + "\r\n";
    big.resize(10u << 20, 'x');
    const Case cases[] = {
        {"two lines", respond("1\r\n" + gbk("请更新到新版本"), "text/plain"), "请更新到新版本"},
        {"more lines are not read", respond("1\r\n" + gbk("再见") + "\r\nthird\r\n", "text/plain"), "再见"},
        {"no second line: an empty box, still the end", respond("1", "text/plain"), ""},
        {"a body of 10 MB", respond(big, "text/plain"), "再见"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeNoticeConsole();
        serve(c.file);
        QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
        window->notice().CheckNotice();
        QMessageBox* box = waitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(box->windowTitle(), QString());
        EXPECT_TRUE(endedProcesses().empty()) << "nothing ends before the player closes the box";
        accept(box);
        pumpUntil([] { return !endedProcesses().empty(); }, std::chrono::seconds(2));
        EXPECT_EQ(endedProcesses(), std::vector<std::uint32_t>{kToolProcess});
        EXPECT_EQ(closed.count(), 0) << "the console stays";
        EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "控制台时钟")->timerInterval(), 5000) << "the checks go on";
        pumpFor(std::chrono::milliseconds(50));
    }
}

TEST_F(Notice, AnythingButOneOnTheFirstLineDoesNothing) {
    for (const char* text : {"0\r\nbye", "0", "1 \r\nbye", " 1\r\nbye", "11\r\nbye", "1\nbye", "hello"}) {
        SCOPED_TRACE(text);
        makeNoticeConsole();
        serve(respond(text, "text/plain"));
        QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
        window->notice().CheckNotice();
        ASSERT_TRUE(pumpUntil([&] { return server->requestCount("/kzt.txt") >= 1; }));
        pumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(openBox(), nullptr);
        EXPECT_TRUE(endedProcesses().empty());
        EXPECT_EQ(closed.count(), 0);
        // The check is over: the next one fetches again.
        window->notice().CheckNotice();
        EXPECT_TRUE(pumpUntil([&] { return server->requestCount("/kzt.txt") >= 2; }));
        server = std::make_unique<testsupport::HttpServer>();
    }
}

TEST_F(Notice, NoNoticeShowsTheNetworkBoxThenTheConsoleCloses) {
    struct Case {
        const char* what;
        testsupport::HttpResponse file;
        bool slow = false;
    };
    const Case cases[] = {
        {"an empty file", respond("", "text/plain")},
        {"a missing file", respond("not found", "text/html", 404)},
        {"a server that never answers", respond("").neverAnswering(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeNoticeConsole();
        serve(c.file);
        QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
        // The window thread keeps serving its events while the fetch waits.
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(100);
        window->notice().CheckNotice();
        // A server that never answers is given up only at the fetch's time-out (15 s).
        QMessageBox* box = waitForBox(std::chrono::seconds(30));
        ASSERT_TRUE(box);
        if (c.slow) EXPECT_GT(ticks, 10) << "the window's events ran while the fetch waited";
        EXPECT_EQ(box->text(), kNetworkProblem);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("提示："));
        EXPECT_EQ(closed.count(), 0) << "the console waits for the player";
        accept(box);
        EXPECT_TRUE(pumpUntil([&] { return closed.count() == 1; }, std::chrono::seconds(2)));
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(endedProcesses().empty());
        server = std::make_unique<testsupport::HttpServer>();
    }
}

// A host that answers after 4 s, nearly a whole check interval, is slow, not gone: its notice
// is read and acted on, and no network box closes the console.
TEST_F(Notice, AHostThatAnswersLateIsReadNotTakenForUnreachable) {
    makeNoticeConsole();
    serve(respond("1\r\n" + gbk("慢了一点"), "text/plain").delayed(4500));
    QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
    window->notice().CheckNotice();
    QMessageBox* box = waitForBox(std::chrono::seconds(30));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("慢了一点"));
    accept(box);
    EXPECT_TRUE(pumpUntil([] { return !endedProcesses().empty(); }, std::chrono::seconds(2)));
    EXPECT_EQ(endedProcesses(), std::vector<std::uint32_t>{kToolProcess});
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(server->requestCount("/kzt.txt"), 1);
}

TEST_F(Notice, AHostThatCannotBeReachedClosesTheConsoleToo) {
    makeDrawingTool("", kToolProcess);
    makeConsole("notice_host = 127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()));
    QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
    window->notice().CheckNotice();
    QMessageBox* box = waitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), kNetworkProblem);
    accept(box);
    EXPECT_TRUE(pumpUntil([&] { return closed.count() == 1; }, std::chrono::seconds(2)));
}

TEST_F(Notice, WithoutANoticeHostNothingIsCheckedAndTheConsoleStays) {
    makeDrawingTool("", kToolProcess);
    makeConsole();  // search_host only
    QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
    findWidget<console::ConsoleTimer>(*window, "控制台时钟")->setTimerInterval(20);
    pumpFor(std::chrono::milliseconds(300));
    window->notice().CheckNotice();
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(server->requestCount("/kzt.txt"), 0);
}

TEST_F(Notice, TheClockRunsOneCheckAtATime) {
    makeNoticeConsole();
    serve(respond("1\r\n" + gbk("再见"), "text/plain"));
    findWidget<console::ConsoleTimer>(*window, "控制台时钟")->setTimerInterval(30);
    QMessageBox* box = waitForBox();
    ASSERT_TRUE(box);
    // Ticks that fall while the box is open start no second check.
    pumpFor(std::chrono::milliseconds(400));
    EXPECT_EQ(server->requestCount("/kzt.txt"), 1);
    accept(box);
    // After the player's OK the next tick checks again and shows the message again.
    box = waitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QStringLiteral("再见"));
    EXPECT_EQ(server->requestCount("/kzt.txt"), 2);
    EXPECT_EQ(endedProcesses(), std::vector<std::uint32_t>{kToolProcess});

    // A check under way is not doubled either.
    server->add("/kzt.txt", respond("0").delayed(500));
    findWidget<console::ConsoleTimer>(*window, "控制台时钟")->setTimerInterval(0);
    accept(box);
    pumpFor(std::chrono::milliseconds(50));
    const int before = server->requestCount("/kzt.txt");
    window->notice().CheckNotice();
    window->notice().CheckNotice();
    window->notice().CheckNotice();
    pumpFor(std::chrono::milliseconds(800));
    EXPECT_EQ(server->requestCount("/kzt.txt"), before + 1);
}

TEST_F(Notice, TheEndReachesOnlyTheDrawingToolTheConsoleJoined) {
    enum class Arrangement { NoDrawingTool, ProcessRunsAnotherProgram, WindowOfAnotherProcess };
    struct Case {
        const char* what;
        Arrangement arrangement;
    };
    const Case cases[] = {
        {"no drawing tool was found", Arrangement::NoDrawingTool},
        {"its process now runs another program", Arrangement::ProcessRunsAnotherProgram},
        {"its window now belongs to another process", Arrangement::WindowOfAnotherProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.arrangement) {
        case Arrangement::NoDrawingTool:
            platform::memory::desktop().reset();
            makeConsole(defaultSettings() + "\nnotice_host = " + noticeHost());
            EXPECT_EQ(window->state.DrawingToolProcessId, -1);
            break;
        case Arrangement::ProcessRunsAnotherProgram:
            makeNoticeConsole();
            platform::memory::setProcessExecutable(kToolProcess, "/usr/bin/other");
            break;
        case Arrangement::WindowOfAnotherProcess:
            makeNoticeConsole();
            window->state.DrawingToolProcessId = 777;
            platform::memory::setProcessExecutable(777, ourTool);
            break;
        }
        platform::memory::clearRecordedProcessCalls();
        serve(respond("1\r\nbye", "text/plain"));
        window->notice().CheckNotice();
        QMessageBox* box = waitForBox();
        ASSERT_TRUE(box) << "the box is shown all the same";
        EXPECT_EQ(box->text(), QStringLiteral("bye"));
        accept(box);
        pumpFor(std::chrono::milliseconds(100));
        EXPECT_TRUE(endedProcesses().empty());
    }

    // Ids that name no single process, or the console itself, are never ended.
    makeNoticeConsole();
    for (std::int32_t id : {0, 1, -1, -42, static_cast<std::int32_t>(::getpid())}) {
        window->state.DrawingToolProcessId = id;
        window->notice().EndProcessById(id);
    }
    window->state.DrawingToolProcessId = kToolProcess;
    window->notice().EndProcessById(kToolProcess + 1);
    EXPECT_TRUE(endedProcesses().empty());
    window->notice().EndProcessById(kToolProcess);
    EXPECT_EQ(endedProcesses(), std::vector<std::uint32_t>{kToolProcess});
}

class ServiceWindowActions : public Notice {
protected:
    // 读取邮件内容 against the mailbox (which offers no STLS: the player allows the clear unless
    // told otherwise), with its password from the environment; what 编辑框1 shows once the fetch
    // is over (it held "old" before).
    QString markedMailLog(testsupport::DovecotServer& mailbox, const std::string& tls = "mail_require_tls = no\n") {
        ::setenv("ZORVEX_MAIL_PASSWORD", mailbox.password().c_str(), 1);
        makeNoticeConsole(tls + "mail_host = 127.0.0.1\nmail_user = quiz\nmail_port = " + std::to_string(mailbox.port()));
        ::unsetenv("ZORVEX_MAIL_PASSWORD");
        QPlainTextEdit* log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1");
        log->setPlainText(QStringLiteral("old"));
        findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->click();
        EXPECT_TRUE(pumpUntil([&] { return findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->isEnabled(); }, std::chrono::seconds(20)));
        return log->toPlainText();
    }
};

TEST_F(ServiceWindowActions, TheAccessCodeOpensTheServiceWindowAtTheKeystrokeThatCompletesIt) {
    makeNoticeConsole("access_code = 7654321");
    QLineEdit* id = findWidget<QLineEdit>(*window, "ID编辑框");
    id->clear();
    const QString code = QStringLiteral("7654321");
    for (int k = 0; k < code.size(); ++k) {
        QTest::keyClick(id, code[k].toLatin1());
        EXPECT_EQ(window->notice().serviceWindow().isVisible(), k == code.size() - 1) << k;
    }
    EXPECT_EQ(id->text(), code);
    EXPECT_FALSE(window->notice().serviceWindow().isModal());
    EXPECT_EQ(window->notice().serviceWindow().parentWidget(), nullptr);
    window->notice().serviceWindow().close();
    QTest::keyClick(id, '8');
    EXPECT_FALSE(window->notice().serviceWindow().isVisible()) << "a longer text does not open it";
    QTest::keyClick(id, Qt::Key_Backspace);
    EXPECT_TRUE(window->notice().serviceWindow().isVisible()) << "closed, it opens again";

    // Without an access code it never opens, not even for an empty box.
    makeNoticeConsole();
    for (const char* text : {"", "7654321", "识题ID"}) {
        findWidget<QLineEdit>(*window, "ID编辑框")->setText(QString::fromUtf8(text));
        findWidget<QLineEdit>(*window, "ID编辑框")->setText(QString());
        EXPECT_FALSE(window->notice().serviceWindow().isVisible()) << text;
    }
}

TEST_F(ServiceWindowActions, ReadingTheNoticeFileShowsItOrSaysWhyNot) {
    makeNoticeConsole();
    QPlainTextEdit* log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1");
    serve(respond("0\r\n" + gbk("你好"), "text/plain"));
    log->setPlainText(QStringLiteral("old"));
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮3")->click();
    EXPECT_TRUE(pumpUntil([&] { return log->toPlainText() != QStringLiteral("old"); }));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("0\n你好"));

    server->add("/kzt.txt", respond("", "text/plain", 404));
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮3")->click();
    const QString why = QStringLiteral("没读取到内容，原因可能是以下两点：\n1.") + QString::fromStdString(noticeHost()) +
                        QStringLiteral("/kzt.txt文件不存在 或 内容为空。\n2.你的网络不畅通。\n");
    EXPECT_TRUE(pumpUntil([&] { return log->toPlainText().endsWith(why); }));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("0\n你好") + why) << "appended";
    EXPECT_EQ(openBox(), nullptr) << "reading the file never closes the console";
}

// Without notice_host there is nothing to read: the log says the host is not set, as the
// mailbox says of its server, and nothing is fetched.
TEST_F(ServiceWindowActions, ReadingTheNoticeFileWithoutAHostSaysItIsNotSet) {
    makeDrawingTool("", kToolProcess);
    makeConsole();  // search_host only
    QPlainTextEdit* log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1");
    log->setPlainText(QStringLiteral("old\n"));
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮3")->click();
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("old\n没有设置公告服务器 notice_host。\n"));
    EXPECT_TRUE(findWidget<QPushButton>(window->notice().serviceWindow(), "按钮3")->isEnabled());
    EXPECT_EQ(server->requestCount("/kzt.txt"), 0);
}

TEST_F(ServiceWindowActions, UnlockingStopsTheChecksForTheRestOfTheRun) {
    makeNoticeConsole();
    serve(respond("", "text/plain").delayed(300));
    QSignalSpy closed(window.get(), &console::ConsoleWindow::closed);
    window->notice().CheckNotice();  // under way while the player unlocks
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮2")->click();
    EXPECT_EQ(findWidget<console::ConsoleTimer>(*window, "控制台时钟")->timerInterval(), 0);
    EXPECT_EQ(findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1")->toPlainText(), QStringLiteral("恭喜：解除成功！~\n"));
    pumpFor(std::chrono::milliseconds(800));
    EXPECT_EQ(openBox(), nullptr) << "a check that was under way is dropped";
    window->notice().CheckNotice();
    pumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(server->requestCount("/kzt.txt"), 1);
}

TEST_F(ServiceWindowActions, AMailPasswordInAFileOthersCanReadIsNotUsed) {
    const std::string path = (folder / "settings.ini").string();
    struct Case {
        mode_t mode;
        bool heldBack;
    };
    for (const Case& c : {Case{0600, false}, Case{0644, true}, Case{0660, true}}) {
        SCOPED_TRACE(c.mode);
        std::ofstream(path) << "mail_host = 127.0.0.1\nmail_user = quiz\nmail_password = pw-in-file-9\n";
        ::chmod(path.c_str(), c.mode);
        console::ConsoleOptions options;
        options.settings = common::Settings::fromFile(path);
        options.programFolder = programFolder.string();
        options.drawingToolProgram = ourTool;
        window = std::make_unique<console::ConsoleWindow>(std::move(options));
        const QString log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1")->toPlainText();
        EXPECT_EQ(log.contains(QStringLiteral("权限过宽")), c.heldBack) << log.toStdString();
        EXPECT_EQ(log.count(QLatin1Char('\n')), c.heldBack ? 1 : 0) << "said once";
        EXPECT_FALSE(log.contains(QStringLiteral("pw-in-file-9")));
    }
}

TEST_F(ServiceWindowActions, MailboxQuestionsAreShownOnePerLine) {
    if (!testsupport::DovecotServer::available()) GTEST_SKIP() << "dovecot is not installed";
    testsupport::DovecotServer mailbox;
    const std::string marked = "Subject: =?GBK?B?u62ywrio1vq/2NbGzKg=?=\r\nContent-Type: text/plain; charset=GBK\r\n\r\n";
    mailbox.addMail("Subject: other\r\n\r\nnot@this\r\n");
    mailbox.addMail(marked + gbk("苹果@香蕉@西瓜") + "\r\n");
    ::setenv("ZORVEX_MAIL_PASSWORD", mailbox.password().c_str(), 1);
    const std::string mailSettings =
        "mail_require_tls = no\nmail_host = 127.0.0.1\nmail_user = quiz\nmail_port = " + std::to_string(mailbox.port());
    makeNoticeConsole(mailSettings);
    QPlainTextEdit* log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1");
    log->setPlainText(QStringLiteral("old"));
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->click();
    EXPECT_FALSE(findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->isEnabled()) << "one fetch at a time";
    EXPECT_TRUE(pumpUntil([&] { return findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->isEnabled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("苹果\n香蕉\n西瓜\n"));

    // A wrong password: the log is emptied and says why.
    ::setenv("ZORVEX_MAIL_PASSWORD", "wrong", 1);
    makeNoticeConsole(mailSettings);
    log = findWidget<QPlainTextEdit>(window->notice().serviceWindow(), "编辑框1");
    findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->click();
    EXPECT_TRUE(pumpUntil([&] { return findWidget<QPushButton>(window->notice().serviceWindow(), "按钮1")->isEnabled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("链接服务器失败！请检查网络是否畅通！\n"));
    ::unsetenv("ZORVEX_MAIL_PASSWORD");
}

// A server without STLS: by default no login, and the log names the setting that allows one in
// the clear; any value but a clear no keeps that.
TEST_F(ServiceWindowActions, AServerWithoutSTLSGetsNoPasswordUnlessThePlayerAllowsTheClear) {
    if (!testsupport::DovecotServer::available()) GTEST_SKIP() << "dovecot is not installed";
    testsupport::DovecotServer mailbox;
    mailbox.addMail("Subject: =?GBK?B?u62ywrio1vq/2NbGzKg=?=\r\n\r\n" + gbk("苹果@香蕉") + "\r\n");
    const QString refused = QStringLiteral("邮箱服务器不支持STLS加密登录，未发送密码（可设 mail_require_tls = no）！\n");
    for (const char* tls : {"", "mail_require_tls = yes\n", "mail_require_tls = maybe\n"}) {
        SCOPED_TRACE(tls);
        EXPECT_EQ(markedMailLog(mailbox, tls), refused);
    }
    EXPECT_EQ(mailbox.log().find("Login: user=<quiz>"), std::string::npos) << mailbox.log();
    EXPECT_EQ(markedMailLog(mailbox, "mail_require_tls = off\n"), QStringLiteral("苹果\n香蕉\n"));
}

TEST_F(ServiceWindowActions, AMarkedMailWithoutAtSignsShowsNothing) {
    if (!testsupport::DovecotServer::available()) GTEST_SKIP() << "dovecot is not installed";
    testsupport::DovecotServer mailbox;
    mailbox.addMail("Subject: =?GBK?B?u62ywrio1vq/2NbGzKg=?=\r\n\r\njust one question\r\n");
    // markedMailLog put "old" into the log first, so an empty log shows that the fetch cleared it
    // although a body without @ gives no lines.
    EXPECT_EQ(markedMailLog(mailbox), QString());
}

TEST_F(ServiceWindowActions, AMailOverTheCapIsSkippedAndAnEmptyMarkedMailIsSaid) {
    if (!testsupport::DovecotServer::available()) GTEST_SKIP() << "dovecot is not installed";
    testsupport::DovecotServer mailbox;
    const std::string marked = "Subject: =?GBK?B?u62ywrio1vq/2NbGzKg=?=\r\n\r\n";
    // The filler alone is one byte over the cap, so the search has to pass this mail and go on to
    // the next, whose body is only a space. The log then names the skipped mail first and the
    // empty one after it.
    mailbox.addMail(marked + std::string(console::mail::kMaxMailBytes + 1, 'x') + "@\r\n");
    mailbox.addMail(marked + " \r\n");
    EXPECT_EQ(markedMailLog(mailbox), QStringLiteral("第1封邮件超过32MB，已跳过！\n指定的邮件题目是空的！\n"));
}

}  // namespace
}  // namespace consoletest
