#pragma once
// The notes ("更新说明.txt") in a window of the tool's own, for a desktop whose handler cannot
// open a text file: read-only, the text as the file has it.
#include <QWidget>

class QPlainTextEdit;

namespace drawtool {

class NotesWindow : public QWidget {
public:
    // Shows text under the window title.
    NotesWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString text() const;

private:
    QPlainTextEdit* view_ = nullptr;
};

}  // namespace drawtool
