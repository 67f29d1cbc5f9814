#include "drawtool/window/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "common/program_seams.h"
#include "drawtool/state/drawing_options.h"
#include "drawtool/window/form2.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/question_picture.h"
#include "drawtool/window/texts.h"
#include "platform/event_source.h"
#include "platform/qt/window_adoption.h"
#include "platform/window_placement.h"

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
    font.setPixelSize(11);
    return font;
}

QFont boldFont(const QFont& base, int pixelSize = 0) {
    QFont font = base;
    font.setBold(true);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

namespace {
constexpr int kFirstPanelWidth = 150;
constexpr int kLastPanelWidth = 50;
}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    for (auto& panel : panels_) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
    }
    // The client area gets its height only once the menu bar is laid out: follow it.
    parent->installEventFilter(this);
    dock();
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) dock();
    return QWidget::eventFilter(watched, event);
}

void TStatusBar::dock() {
    const QWidget* parent = parentWidget();
    setGeometry(0, std::max(0, parent->height() - kHeight), parent->width(), kHeight);
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int middle = std::max(0, width() - kFirstPanelWidth - kLastPanelWidth);
    panels_[0]->setGeometry(0, 0, kFirstPanelWidth, kHeight);
    panels_[1]->setGeometry(kFirstPanelWidth, 0, middle, kHeight);
    panels_[2]->setGeometry(kFirstPanelWidth + middle, 0, width() - kFirstPanelWidth - middle, kHeight);
}

QString TStatusBar::panelText(int index) const { return panels_.at(index)->text(); }

void TStatusBar::setPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

TForm1::TForm1(common::Settings settings, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      settings_(std::move(settings)),
      settingsPath_(common::Settings::defaultPath()),
      hotkeys_(configuredHotKeys(settings_)) {
    setObjectName(QStringLiteral("Form1"));
    setFont(standardFont());
    setWindowTitle(texts::kCaption);
    ApplyDrawingOptions(settings_, state);
    buildMenu();
    buildControls();
    keepStateCurrent();

    // Placed at (1235, 0); a narrower screen moves it left so that it stays whole on screen.
    // The point places the outer frame, title bar included, as on the system's desktop: a window
    // manager puts the frame's corner there (the toolkit asks for north-west gravity).
    int left = kFormLeft;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        left = std::max(0, std::min(kFormLeft, screen->geometry().width() - kFormWidth));
    resize(kFormWidth, kFormHeight);
    move(left, 0);
    setFixedSize(kFormWidth, kFormHeight);

    adoptNativeWindow();
    HotKeyRetry = new QTimer(this);
    HotKeyRetry->setObjectName(QStringLiteral("HotKeyRetry"));
    HotKeyRetry->setInterval(1000);
    connect(HotKeyRetry, &QTimer::timeout, this, &TForm1::RegisterMissingHotKeys);
    platform::setScreenSizeHandler([this](platform::ScreenSize size) { keepOnScreen(size); });
    FormCreate();
    noteDesktopSession();
}

TForm1::~TForm1() {
    platform::setScreenSizeHandler({});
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

void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto item = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut,
                       void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // Menu shortcuts work only while this window has the keyboard focus.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (handler) connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    N1 = MainMenu1->addMenu(QStringLiteral("文件"));
    N1->setObjectName(QStringLiteral("N1"));
    N3 = item(N1, "N3", QStringLiteral("打开"), QKeySequence(Qt::Key_F1), &TForm1::N3Click);
    N18 = item(N1, "N18", QStringLiteral("启动游戏"), {}, &TForm1::N18Click);
    N15 = item(N1, "N15", QStringLiteral("进入网页画猜"), {}, &TForm1::N15Click);
    N4 = separator(N1, "N4");
    N5 = item(N1, "N5", QStringLiteral("退出"), {}, &TForm1::N5Click);

    N6 = MainMenu1->addMenu(QStringLiteral("设置"));
    N6->setObjectName(QStringLiteral("N6"));
    N7 = item(N6, "N7", QStringLiteral("开启置顶"), {}, &TForm1::N7Click);
    N8 = item(N6, "N8", QStringLiteral("取消置顶"), {}, &TForm1::N8Click);
    LineModeSeparator = separator(N6, "LineModeSeparator");
    auto option = [&](const char* name, const QString& caption, bool on, void (TForm1::*handler)(bool)) {
        QAction* action = item(N6, name, caption, {}, nullptr);
        action->setCheckable(true);
        action->setChecked(on);
        connect(action, &QAction::toggled, this, handler);
        return action;
    };
    LineModeItem = option("LineModeItem", QStringLiteral("直线模式"), state.lineMode, &TForm1::LineModeItemClick);
    FailsafeItem = option("FailsafeItem", QStringLiteral("鼠标移动即停止"), state.failsafe, &TForm1::FailsafeItemClick);
    PaletteItem = item(N6, "PaletteItem", QStringLiteral("标记调色板…"), {}, &TForm1::PaletteItemClick);
    BrushItem = item(N6, "BrushItem", QStringLiteral("标记画笔大小…"), {}, &TForm1::BrushItemClick);

    N9 = MainMenu1->addMenu(QStringLiteral("工具"));
    N9->setObjectName(QStringLiteral("N9"));
    F41 = item(N9, "F41", QStringLiteral("开始绘图 F4"), {}, &TForm1::F41Click);
    F21 = item(N9, "F21", QStringLiteral("取消绘图 F2"), {}, &TForm1::F21Click);
    ColourDrawItem = item(N9, "ColourDrawItem",
                          QStringLiteral("彩色画图 ") +
                              QString::fromStdString(hotkeys_.hotkeys[static_cast<std::size_t>(HotKeyAction::Colour)].name),
                          {}, &TForm1::ColourDrawItemClick);
    N12 = item(N9, "N12", QStringLiteral("网络搜图"), QKeySequence(Qt::Key_F5), &TForm1::N12Click);
    N11 = item(N9, "N11", QStringLiteral("屏幕切图"), QKeySequence(Qt::Key_F6), &TForm1::N11Click);

    N2 = MainMenu1->addMenu(QStringLiteral("功能热键"));
    N2->setObjectName(QStringLiteral("N2"));
    N10 = item(N2, "N10", QStringLiteral("快捷键"), {}, &TForm1::N10Click);
    N13 = separator(N2, "N13");
    N14 = item(N2, "N14", QStringLiteral("关于"), {}, &TForm1::N14Click);

    N16 = MainMenu1->addMenu(QStringLiteral("帮助"));
    N16->setObjectName(QStringLiteral("N16"));
    N17 = item(N16, "N17", QStringLiteral("打开帮助说明"), {}, &TForm1::N17Click);
}

void TForm1::buildControls() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);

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
    TrackBar1->setValue(160);
    Label5 = named(new QLabel(QStringLiteral("速度"), GroupBox2), "Label5", 336, 12, 33, 13);
    Edit3 = named(new QLineEdit(QStringLiteral("3"), GroupBox2), "Edit3", 368, 12, 41, 17);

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
    Edit2->installEventFilter(this);
    Button2 = named(new QPushButton(QStringLiteral("↖文字转到绘画窗口"), GroupBox3), "Button2", 272, 8, 145, 25);
    Button4 = named(new QPushButton(QStringLiteral("↖图片转到绘画窗口"), GroupBox3), "Button4", 272, 36, 145, 25);
    Button1 = named(new QPushButton(QStringLiteral("F6截图后处理"), GroupBox3), "Button1", 96, 36, 105, 25);
    Button5 = named(new QPushButton(QStringLiteral("启动游戏"), GroupBox3), "Button5", 8, 36, 81, 25);
    Button5->setFont(boldFont(font()));
    Button3 = named(new QPushButton(QStringLiteral("↑转题"), GroupBox3), "Button3", 207, 36, 59, 25);

    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
}

void TForm1::keepStateCurrent() {
    state.threshold = TrackBar1->value();
    state.hollow = chk1->isChecked();
    state.thin = chk2->isChecked();
    state.quickDraw = chk3->isChecked();
    state.speedText = Edit3->text().toStdString();
    // The log shows in Memo1 and goes to standard error as well, where a player who started the
    // tool from a terminal (or a desktop's journal) finds it.
    state.log = [this](const std::string& line) {
        Memo1->appendPlainText(QString::fromStdString(line));
        std::fprintf(stderr, "zorvex: %s\n", line.c_str());
    };
    // A drawing keeps clear of this window, frame and the console in it included.
    state.ownWindowArea = [this] {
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
        QCoreApplication::processEvents();
        QThread::msleep(10);
    };
    // Progress goes to panel 1 at once, also in the middle of a stroke, where events do not run.
    state.showProgress = [this](const std::string& text) {
        setStatus(QString::fromStdString(text));
        StatusBar1->repaint();
    };
    connect(chk1, &QCheckBox::toggled, this, [this](bool on) { state.hollow = on; });
    connect(chk2, &QCheckBox::toggled, this, [this](bool on) { state.thin = on; });
    connect(chk3, &QCheckBox::toggled, this, [this](bool on) { state.quickDraw = on; });
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) { state.speedText = text.toStdString(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::KeyRelease) Edit2KeyUp();
    return QMainWindow::eventFilter(watched, event);
}

TForm2* TForm1::CreateOverlay() {
    if (Form2) Form2->deleteLater();
    Form2 = new TForm2([this](const common::Picture& region) { ShowCapturedRegion(region); },
                       [this](const QString& why) { state.appendLog(why.toStdString()); });
    return Form2;
}

void TForm1::ShowCapturedRegion(const common::Picture& region) {
    image1->resize(region.width(), region.height());
    image1->setPicture(region);
    show();
    raise();
}

}  // namespace drawtool
