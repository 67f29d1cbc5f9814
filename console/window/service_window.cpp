/*
 * Lays out a text box above a row of three buttons at absolute positions, which the fixed window
 * size keeps valid. No signals are connected here; the public pointers give access to the widgets,
 * which their Qt parent deletes.
 */
#include "console/window/service_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace console {

ServiceWindow::ServiceWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ServiceWindow"));
    setWindowTitle(QString());
    setFixedSize(422, 357);
    // Returns the pointer with its concrete type, so each member is assigned in the same
    // statement.
    auto named = [](auto* widget, const char* name, int left, int top, int width, int height) {
        widget->setObjectName(QString::fromUtf8(name));
        widget->setGeometry(left, top, width, height);
        return widget;
    };
    编辑框1 = named(new QPlainTextEdit(this), "编辑框1", 0, 0, 416, 296);
    编辑框1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    编辑框1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    编辑框1->setLineWrapMode(QPlainTextEdit::NoWrap);
    按钮1 = named(new QPushButton(QStringLiteral("读取邮件内容"), this), "按钮1", 8, 301, 80, 24);
    按钮3 = named(new QPushButton(QStringLiteral("读取FTP内容"), this), "按钮3", 128, 301, 80, 24);
    按钮2 = named(new QPushButton(QStringLiteral("解除限制"), this), "按钮2", 272, 301, 80, 24);
}

}  // namespace console
