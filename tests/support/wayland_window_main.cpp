// A native Wayland window of one colour, as a browser that runs on Wayland shows itself: no X
// window at all. Arguments: the application id (sway's app_id) and the colour as #rrggbb.
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QGuiApplication::setDesktopFileName(arguments.value(1, QStringLiteral("zorvex-wayland-window")));
    QWidget window;
    window.setWindowTitle(arguments.value(1, QStringLiteral("zorvex-wayland-window")));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(arguments.value(2, QStringLiteral("#ff0000"))));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(400, 300);
    window.show();
    return application.exec();
}
