#include "drawtool/window/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "common/program_seams.h"
#include "drawtool/state/drawing_options.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form2.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/question_picture.h"
#include "drawtool/window/texts.h"
#include "platform/event_source.h"
#include "platform/qt/window_adoption.h"
#include "platform/window_manager.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace drawtool {
namespace {

constexpr int kFormWidth = 446;
constexpr int kFormHeight = 627;
constexpr int kFormLeft = 1235;

// "MS Sans Serif" where installed, else the desktop's sans font, at 11 pixels.
QFont standardFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                     ? QFont(QStringLiteral("MS Sans Serif"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Pixels, not points: the controls have fixed pixel geometry, so the text must not grow with
    // the desktop's font resolution.
    font.setPixelSize(11);
    return font;
}

// A pixelSize of 0 keeps the size of base; the copy leaves the caller's font unchanged.
QFont boldFont(const QFont& base, int pixelSize = 0) {
    QFont font = base;
    font.setBold(true);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

// hotkeys_ is built from the member settings_, as the parameter has been moved from by then. This
// relies on settings_ being declared before hotkeys_ in the class, since members are initialised
// in declaration order.
TForm1::TForm1(common::Settings settings, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      settings_(std::move(settings)),
      settingsPath_(common::Settings::defaultPath()),
      hotkeys_(configuredHotKeys(settings_)) {
    setObjectName(QStringLiteral("Form1"));
    // Set before the controls are built: they inherit this font, and buildControls derives its
    // bold fonts from font().
    setFont(standardFont());
    setWindowTitle(texts::kCaption);
    // Comes before buildMenu, which takes the check marks of the two options from state.
    ApplyDrawingOptions(settings_, state);
    buildMenu();
    buildControls();
    // Reads the widgets through their member pointers, so buildControls must have run.
    keepStateCurrent();

    // Placed at (1235, 0); a narrower screen moves it left so that it stays whole on screen.
    // The point places the outer frame, title bar included, as on the system's desktop: a window
    // manager puts the frame's corner there (the toolkit asks for north-west gravity).
    int left = kFormLeft;
    // On a screen 1920 wide the left edge stays at 1235; at 1024 it becomes 1024 - 446 = 578; on a
    // screen narrower than the window it is 0. Without a primary screen 1235 stands.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        left = std::max(0, std::min(kFormLeft, screen->geometry().width() - kFormWidth));
    resize(kFormWidth, kFormHeight);
    move(left, 0);
    setFixedSize(kFormWidth, kFormHeight);

    adoptNativeWindow();
    // Created and connected here but not started; each timeout tries the missing hotkeys again.
    HotKeyRetry = new QTimer(this);
    HotKeyRetry->setObjectName(QStringLiteral("HotKeyRetry"));
    HotKeyRetry->setInterval(1000);
    connect(HotKeyRetry, &QTimer::timeout, this, &TForm1::RegisterMissingHotKeys);
    platform::setScreenSizeHandler([this](platform::ScreenSize size) { keepOnScreen(size); });
    FormCreate();
    noteDesktopSession();
}

TForm1::~TForm1() {
    // The handler captures this window, so it is removed first; a later screen change would
    // otherwise call into a destroyed object.
    platform::setScreenSizeHandler({});
    // The overlay's callbacks capture this window too, so it is deleted while the members they use
    // still exist. The QPointer reads null if the overlay is already gone.
    if (Form2) delete Form2.data();
    FormDestroy();
}

void TForm1::adoptNativeWindow() {
    // The client area is a native window of its own, so a foreign child placed at (0, 300) of it
    // lands in the strip below the question group, as on the system's desktop.
    ClientArea->setAttribute(Qt::WA_NativeWindow);
    handle_ = platform::qt::adoptWidget(*this, common::seams::kDrawingToolWindowClass, texts::kCaption.toStdString());
    // The console finds the strip at (0, 300) through the declared client area.
    platform::declareClientArea(handle_, static_cast<platform::WindowHandle>(ClientArea->winId()));
}

void TForm1::buildControls() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);

    // Positions are relative to the widget's parent: chk1 at (5, 8) in GroupBox2, whose top is
    // 184, lies at (5, 192) of the client area.
    auto named = [](auto* widget, const char* name, int left, int top, int width, int height) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(left, top, width, height);
        return widget;
    };

    Memo1 = named(new QPlainTextEdit(ClientArea), "Memo1", 248, 0, 177, 185);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // clScrollBar: the desktop's scroll bar colour.
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
        Memo1->setPalette(palette);
    }

    StatusBar1 = new TStatusBar(ClientArea);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanelText(0, QStringLiteral("欢迎使用你画我猜辅助！~"));
    StatusBar1->setPanelText(1, QStringLiteral("  F4 开始画图 F2 停止画图"));
    StatusBar1->setPanelText(2, QStringLiteral("150404"));

    GroupBox1 = named(new QGroupBox(ClientArea), "GroupBox1", 0, 0, 249, 185);
    image1 = named(new PictureView(GroupBox1), "image1", 0, 0, 249, 185);

    GroupBox2 = named(new QGroupBox(ClientArea), "GroupBox2", 0, 184, 425, 51);
    chk1 = named(new QCheckBox(QStringLiteral("镂空"), GroupBox2), "chk1", 5, 8, 57, 22);
    chk2 = named(new QCheckBox(QStringLiteral("细化"), GroupBox2), "chk2", 55, 8, 57, 22);
    chk3 = named(new QCheckBox(QStringLiteral("秒画"), GroupBox2), "chk3", 5, 28, 49, 17);
    TrackBar1 = named(new QSlider(Qt::Horizontal, GroupBox2), "TrackBar1", 105, 8, 230, 33);
    TrackBar1->setRange(0, 255);
    TrackBar1->setTickInterval(20);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // keepStateCurrent copies this value into state as the first threshold.
    TrackBar1->setValue(160);
    Label5 = named(new QLabel(QStringLiteral("速度"), GroupBox2), "Label5", 336, 12, 33, 13);
    Edit3 = named(new QLineEdit(QStringLiteral("3"), GroupBox2), "Edit3", 368, 12, 41, 17);

    // Never shown by the code here, yet needed: Button2Click renders the question with this
    // field's font and size, 425 - 4 = 421 by 89 - 4 = 85 pixels.
    Edit1 = named(new QLineEdit(ClientArea), "Edit1", 0, 408, 425, 89);
    Edit1->setFont(questionFont());
    Edit1->hide();

    GroupBox3 = named(new QGroupBox(ClientArea), "GroupBox3", 0, 232, 425, 65);
    Label1 = named(new QLabel(QStringLiteral("输入本次题目："), GroupBox3), "Label1", 8, 10, 113, 25);
    Label1->setFont(boldFont(font(), 13));
    {
        QPalette palette = Label1->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        Label1->setPalette(palette);
    }
    Edit2 = named(new QLineEdit(GroupBox3), "Edit2", 119, 8, 137, 21);
    // Routes key releases in the field to Edit2KeyUp through this window's eventFilter. Text set
    // by Button3Click causes no key release, so it does not change the caption.
    Edit2->installEventFilter(this);
    Button2 = named(new QPushButton(QStringLiteral("↖文字转到绘画窗口"), GroupBox3), "Button2", 272, 8, 145, 25);
    Button4 = named(new QPushButton(QStringLiteral("↖图片转到绘画窗口"), GroupBox3), "Button4", 272, 36, 145, 25);
    Button1 = named(new QPushButton(QStringLiteral("F6截图后处理"), GroupBox3), "Button1", 96, 36, 105, 25);
    Button5 = named(new QPushButton(QStringLiteral("启动游戏"), GroupBox3), "Button5", 8, 36, 81, 25);
    Button5->setFont(boldFont(font()));
    Button3 = named(new QPushButton(QStringLiteral("↑转题"), GroupBox3), "Button3", 207, 36, 59, 25);

    // Connected after setValue(160), so that building the window does not run TrackBar1Change,
    // which loads and prepares a picture.
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
}

void TForm1::keepStateCurrent() {
    // The slider needs no connection below, as TrackBar1Change updates the threshold itself.
    state.threshold = TrackBar1->value();
    state.hollow = chk1->isChecked();
    state.thin = chk2->isChecked();
    state.quickDraw = chk3->isChecked();
    // Kept as typed, so it can be empty or not a number; whoever reads it has to convert it.
    state.speedText = Edit3->text().toStdString();
    // The log shows in Memo1 and goes to standard error as well, where a player who started the
    // tool from a terminal (or a desktop's journal) finds it.
    state.log = [this](const std::string& line) {
        Memo1->appendPlainText(QString::fromStdString(line));
        std::fprintf(stderr, "zorvex: %s\n", line.c_str());
    };
    // A drawing keeps clear of this window, frame and the console in it included.
    state.ownWindowArea = [this] {
        // A hidden or minimised window covers nothing on screen, so there is no area to report.
        if (!isVisible() || isMinimized()) return ScreenRect{};
        const QRect frame = frameGeometry();
        return ScreenRect{frame.x(), frame.y(), frame.width(), frame.height()};
    };
    // F3 reaches a stroke in progress: between two moves the drawing lets the layer's events in
    // (the hotkeys; the window's own events wait for the next scan position).
    state.pollHotKeys = [] {
        if (platform::platformEventsMayBePending()) platform::dispatchPlatformEvents();
    };
    // While paused the window works as usual; the drawing looks for F3 and F2 every 10 ms.
    state.waitWhilePaused = [] {
        platform::dispatchPlatformEvents();
        // Clicks are handled inside this call, so a command can run while the drawing is still on
        // the call stack. N5Click, for one, then sets cancelRequested before it quits.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    };
    // Progress goes to panel 1 at once, also in the middle of a stroke, where events do not run.
    state.showProgress = [this](const std::string& text) {
        setStatus(QString::fromStdString(text));
        // Changing the text only schedules a paint for the event loop; repaint draws before it
        // returns.
        StatusBar1->repaint();
    };
    connect(chk1, &QCheckBox::toggled, this, [this](bool on) { state.hollow = on; });
    connect(chk2, &QCheckBox::toggled, this, [this](bool on) { state.thin = on; });
    connect(chk3, &QCheckBox::toggled, this, [this](bool on) { state.quickDraw = on; });
    // textChanged also fires when code sets the text, so state follows that as well as typing.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) { state.speedText = text.toStdString(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // On release the field already holds the typed character. The event still goes on to the base
    // class, and an empty field leaves the caption as it was.
    if (watched == Edit2 && event->type() == QEvent::KeyRelease) Edit2KeyUp();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        dialogs().showError(this, QString::fromUtf8(error.what()));
    }
}

void TForm1::setStatus(const QString& text) { StatusBar1->setPanelText(1, text); }

void TForm1::setCaption(const QString& text) {
    setWindowTitle(text);
    // Straight to the desktop too: the toolkit skips a title it believes is already set, while
    // the console may have changed the title meanwhile.
    platform::setWindowTitle(handle_, text.toStdString());
}

void TForm1::setTopmost(bool topmost) {
    // On the existing native window: the toolkit would make a new one for a changed flag, and
    // with it lose the handle that the console, the title channel and the hotkeys hold.
    platform::setWindowTopmost(handle_, topmost);
    // The toolkit's own record follows, leaving the native window alone.
    overrideWindowFlags(topmost ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
}

TForm2* TForm1::CreateOverlay() {
    // deleteLater waits for the event loop, so an overlay with a handler still running is not
    // destroyed under it. Form2 points to the new overlay right away.
    if (Form2) Form2->deleteLater();
    Form2 = new TForm2([this](const common::Picture& region) { ShowCapturedRegion(region); },
                       [this](const QString& why) { state.appendLog(why.toStdString()); });
    return Form2;
}

TForm2* TForm1::overlay() const { return Form2; }

// Only displays the region. Button1Click later writes image1's picture to the question file, then
// loads and prepares it.
void TForm1::ShowCapturedRegion(const common::Picture& region) {
    image1->resize(region.width(), region.height());
    image1->setPicture(region);
    show();
    raise();
}

}  // namespace drawtool
