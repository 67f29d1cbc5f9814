#pragma once
// The notice panel: 控制台时钟 checks the maker's notice file, whose end request ends the drawing
// tool; the access code typed into ID编辑框 opens the service window, whose buttons read the
// mailbox questions and the notice text and stop the checks. The fetches run off the window
// thread so that the console never freezes while a host is slow; their results are handled on
// the window thread, one fetch of each kind at a time.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/mail/marked_mail.h"
#include "platform/workers.h"

class QMessageBox;

namespace console {

class ConsoleTimer;
class ConsoleWindow;
class ServiceWindow;

class NoticePanel : public QObject {
    Q_OBJECT
public:
    explicit NoticePanel(ConsoleWindow& console);
    ~NoticePanel() override;

    // Opened without an owner and not modal: a window of its own.
    ServiceWindow& serviceWindow() const { return *服务窗口; }

public slots:
    void CheckNotice();
    void EndProcessById(std::int32_t processId);
    // At each change of ID编辑框: the whole access code opens the service window.
    void OpenServiceWindowOnAccessCode();
    void ShowNoticeText();
    void StopNoticeChecks();
    void ReadMailboxQuestions();

private:
    void keep(QMessageBox* box);

    ConsoleWindow& console_;
    ConsoleTimer* 控制台时钟 = nullptr;
    std::unique_ptr<ServiceWindow> 服务窗口;

    std::string noticeHost_;  // empty: the notice checks are off
    std::string accessCode_;  // code page 936; empty: the service window never opens
    std::string mailHost_, mailUser_;
    std::optional<std::string> mailPassword_;
    mail::MailboxOptions mailOptions_;  // its stop is set at the panel's end

    bool checkUnderWay_ = false;  // a check, or the box it showed, is not finished
    bool checksStopped_ = false;  // 解除限制 was pressed
    bool noticeTextUnderWay_ = false;
    bool mailUnderWay_ = false;
    std::vector<QPointer<QMessageBox>> boxes_;
    // The fetches; closed with the panel, so that nothing arrives once it is gone.
    platform::WorkerGroup fetches_;
};

}  // namespace console
