// screen_shot OUT.png [WINDOW]: saves what the display shows of a window (with the windows
// inside it), or of the whole screen, as a PNG; for the README's pictures.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: screen_shot OUT.png [WINDOW]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const WId window = argc == 3 ? WId(std::strtoul(argv[2], nullptr, 0)) : 0;
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "screen_shot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
