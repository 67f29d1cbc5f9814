#pragma once
// The service window: the notice and mailbox tools, normally unseen. It is opened without an
// owner and not modal; its actions belong to the notice checks.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace console {

class ServiceWindow : public QWidget {
    Q_OBJECT
public:
    explicit ServiceWindow(QWidget* parent = nullptr);

private:
    // Its controls are the notice panel's to work with.
    friend class NoticePanel;
    QPlainTextEdit* 编辑框1 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QPushButton* 按钮3 = nullptr;
    QPushButton* 按钮2 = nullptr;
};

}  // namespace console
