/*
 * Builds a top-level window filled by one read-only text view, which also holds the only copy of
 * the text.
 */
#include "drawtool/window/notes_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace drawtool {

NotesWindow::NotesWindow(const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(title);
    // Closing deletes the object, so create it with new and drop pointers to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("NotesText"));
    view_->setReadOnly(true);
    view_->setPlainText(text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(560, 480);
}

QString NotesWindow::text() const { return view_->toPlainText(); }

}  // namespace drawtool
