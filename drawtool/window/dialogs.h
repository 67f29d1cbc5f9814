#pragma once
// Every message box and file dialog of the windows goes through here, so that tests can
// answer them without a modal loop.
#include <QString>
#include <optional>

class QWidget;

namespace drawtool {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& caption) = 0;
    // The error box of a command that failed: the error's own text.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // The open-file dialog: a file name when confirmed, nothing when cancelled.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& qtFilter,
                                                  const QString& selectedFilter, const QString& lastFile) = 0;
};

// The dialogs in use; Qt's own boxes unless a test put others in place.
Dialogs& dialogs();
// nullptr restores Qt's boxes. The caller keeps ownership.
void setDialogs(Dialogs* replacement);

}  // namespace drawtool
