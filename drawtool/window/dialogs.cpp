/*
 * Keeps one replaceable pointer behind dialogs(): the object given to setDialogs answers while it
 * is set, and the built-in Qt one otherwise.
 */
#include "drawtool/window/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace drawtool {
namespace {

class QtDialogs : public Dialogs {
public:
    void showMessage(QWidget* parent, const QString& text, const QString& caption) override {
        QMessageBox::information(parent, caption, text, QMessageBox::Ok);
    }
    void showError(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
    }
    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& qtFilter,
                                          const QString& selectedFilter, const QString& lastFile) override {
        // getOpenFileName writes the filter the user picked back through its pointer, so it gets a
        // local copy.
        QString selected = selectedFilter;
        QString file = QFileDialog::getOpenFileName(parent, QString(), lastFile, qtFilter, &selected);
        if (file.isEmpty()) return std::nullopt;
        return file;
    }
};

QtDialogs qtDialogs;
// Not owned: a replacement must be taken out with setDialogs before it is destroyed.
Dialogs* current = nullptr;

}  // namespace

Dialogs& dialogs() { return current ? *current : qtDialogs; }

void setDialogs(Dialogs* replacement) { current = replacement; }

}  // namespace drawtool
