#include "console/window/console_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "common/program_seams.h"
#include "common/work_folder.h"
#include "console/question_reading/game_rules.h"
#include "console/window/console_timer.h"
#include "console/window/drawing_board.h"
#include "console/window/page_engine_choice.h"
#include "console/window/pointer_images.h"
#include "console/window/service_window.h"
#include "pages/page_control.h"
#include "platform/qt/window_adoption.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace console {
namespace {

inline const QString kCaption = QString::fromUtf8(common::seams::kConsoleTitle);
inline const QString kWaitingForSearch = QStringLiteral("等待搜图....");

// The program folder, unless it is not the player's to write (installed) or the settings name
// another: then the folder shared with the drawing tool.
std::string boardFolderFor(const common::Settings& settings, const std::string& programFolder) {
    const auto shared = common::sharedWorkFolder(settings, programFolder);
    if (!shared) return programFolder;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(*shared, error);
    return error ? shared->string() : absolute.string();
}

template <typename Widget>
Widget* named(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

}  // namespace

ConsoleWindow::ConsoleWindow(ConsoleOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(std::move(options.settings)),
      programFolder_(options.programFolder.empty() ? common::runningProgramFolder().string() : std::move(options.programFolder)),
      boardFolder_(boardFolderFor(settings_, programFolder_)),
      drawingToolProgram_(options.drawingToolProgram.empty() ? drawingToolBesideUs()
                                                             : std::move(options.drawingToolProgram)),
      webPageEngine_(std::move(options.webPageEngine)),
      library_(std::move(options.libraryPath)),
      gameClass_(question_reading::GameClassOf(settings_.value(common::Settings::kGameClass).value_or(""))) {
    setObjectName(QStringLiteral("ConsoleWindow"));
    setWindowTitle(kCaption);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    setFont(font);
    buildControls();
    connectControls();
    connectRecognition();
    服务窗口 = std::make_unique<ServiceWindow>();
    connectNotice();
    // The native window is made at the console's size and where the console goes in its
    // parent: should the toolkit ever apply its own idea of the geometry, it is the same.
    setFixedSize(kConsoleWidth, kConsoleHeight);
    move(0, 300);
    adoptNativeWindow();
    StartUp();
}

ConsoleWindow::~ConsoleWindow() {
    // A mark made after the console has gone would land nowhere.
    delete marking_.data();
    disconnectCaptureBox();
    ReleasePlugin();
    if (drawingToolWatch_) platform::stopWatchingWindow(drawingToolWatch_);
    // The page control's render window is a child of ours: it goes first.
    超文本浏览框1.reset();
}

void ConsoleWindow::buildControls() {
    画板1 = named(new DrawingBoard(this), "画板1", 20, 0, 340, 250);
    画板1->picture().reset(340, 250);
    标签1 = named(new QLabel(kWaitingForSearch, 画板1), "标签1", 1, 5, 338, 32);
    标签1->setTextFormat(Qt::PlainText);
    标签1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    后画板2 = named(new DrawingBoard(this), "后画板2", 344, 272, 16, 32);
    后画板2->hide();

    for (int k = 1; k <= 9; ++k) {
        const std::string name = "按钮" + std::to_string(k);
        按钮[k] = named(new QPushButton(QString::number(k), this), name.c_str(), 0, k == 1 ? 1 : 24 * (k - 1), 20, 20);
    }
    按钮[0] = named(new QPushButton(this), "按钮0", 0, 216, 20, 20);

    读网页按钮 = named(new QPushButton(QStringLiteral("搜图"), this), "读网页按钮", 362, 1, 54, 32);
    QFont bold = 读网页按钮->font();
    bold.setBold(true);
    读网页按钮->setFont(bold);
    简笔画选择框 = named(new QCheckBox(QStringLiteral("简笔画"), this), "简笔画选择框", 361, 36, 72, 20);
    简笔画选择框->setChecked(true);
    缩小按钮 = named(new QPushButton(QStringLiteral("缩小"), this), "缩小按钮", 362, 208, 54, 21);
    放大按钮 = named(new QPushButton(QStringLiteral("放大"), this), "放大按钮", 362, 229, 54, 21);

    分组框1 = named(new QGroupBox(this), "分组框1", 360, 52, 72, 156);
    {
        QPalette palette = 分组框1->palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        分组框1->setPalette(palette);
        分组框1->setAutoFillBackground(true);
    }
    网版单选框 = named(new QRadioButton(QStringLiteral("网版"), 分组框1), "网版单选框", 4, 10, 60, 16);
    网版单选框->setChecked(true);
    QQ版单选框 = named(new QRadioButton(QStringLiteral("QQ版"), 分组框1), "QQ版单选框", 4, 25, 60, 16);
    答案编辑框 = named(new QLineEdit(分组框1), "答案编辑框", 4, 41, 60, 18);
    答案编辑框->setEnabled(false);
    手动识题按钮 = named(new QPushButton(QStringLiteral("手动识题"), 分组框1), "手动识题按钮", 4, 62, 60, 18);
    自动识题选择框 = named(new QCheckBox(QStringLiteral("自动识题"), 分组框1), "自动识题选择框", 3, 82, 68, 15);
    图片框1 = named(new QLabel(分组框1), "图片框1", 4, 100, 32, 32);
    图片框1->setCursor(Qt::PointingHandCursor);
    复位按钮 = named(new QPushButton(QStringLiteral("复位"), 分组框1), "复位按钮", 37, 100, 27, 32);
    ID编辑框 = named(new QLineEdit(QStringLiteral("识题ID"), 分组框1), "ID编辑框", 4, 134, 60, 18);

    // Below and right of the visible 440 x 252: they exist and work, never seen.
    列表框1 = named(new QListWidget(this), "列表框1", 0, 256, 376, 128);
    获取题目按钮 = named(new QPushButton(QStringLiteral("获取题目"), this), "获取题目按钮", 104, 408, 80, 24);
    获取题目按钮->hide();
    取地址按钮 = named(new QPushButton(QStringLiteral("取地址"), this), "取地址按钮", 8, 408, 80, 24);
    取地址按钮->hide();

    auto timer = [this](const char* name) {
        auto* t = new ConsoleTimer(this);
        t->setObjectName(QString::fromUtf8(name));
        t->setSingleShot(false);
        return t;
    };
    去地址时钟 = timer("去地址时钟");
    时钟_检测可答题1 = timer("时钟_检测可答题1");
    手动识题时钟 = timer("手动识题时钟");
    控制台时钟 = timer("控制台时钟");
    控制台时钟->setTimerInterval(5000);
    预载时钟 = timer("预载时钟");
    预载时钟->setTimerInterval(250);
}

void ConsoleWindow::connectControls() {
    for (int k = 1; k <= 9; ++k) connect(按钮[k], &QPushButton::clicked, this, [this, k] { ResultButtonClick(k); });
    connect(读网页按钮, &QPushButton::clicked, this, &ConsoleWindow::StartPictureSearch);
    connect(缩小按钮, &QPushButton::clicked, this, &ConsoleWindow::ZoomOutClick);
    connect(放大按钮, &QPushButton::clicked, this, &ConsoleWindow::ZoomInClick);
    connect(获取题目按钮, &QPushButton::clicked, this, &ConsoleWindow::FetchQuestion);
    connect(取地址按钮, &QPushButton::clicked, this, &ConsoleWindow::FillResultList);
    connect(去地址时钟, &QTimer::timeout, this, &ConsoleWindow::AddressTimerTick);
    connect(预载时钟, &QTimer::timeout, this, &ConsoleWindow::LoadAheadTick);
    connect(简笔画选择框, &QCheckBox::toggled, this, &ConsoleWindow::LoadAheadNow);
    // A selection the player makes; the result buttons select without this signal.
    connect(列表框1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) ShowChosenPicture();
    });
}

void ConsoleWindow::adoptNativeWindow() {
    handle_ = platform::qt::adoptWidget(*this, kConsoleClassName, kCaption.toStdString());
    超文本浏览框1 = std::make_unique<platform::PageControl>(handle_, choosePageEngine(settings_, webPageEngine_));
    超文本浏览框1->setPageLoadedHandler([this](const std::string&) { ArmAddressTimer(); });
}

void ConsoleWindow::StartUp() {
    setFixedSize(kConsoleWidth, kConsoleHeight);
    // Only our own drawing tool is joined, so that the notice's end request can never reach
    // another program whose window happens to carry the class TForm1.
    state.DrawingToolWindow = FindDrawingToolWindow(drawingToolProgram_);
    state.DrawingToolProcessId = ProcessIdOfWindow(state.DrawingToolWindow);
    EmbedIntoWindow(handle_, state.DrawingToolWindow);
    MoveWindowKeepSize(handle_, 0, 300, std::nullopt, std::nullopt);
    图片框1->setPixmap(QPixmap::fromImage(plusSignImage()));
    ConfigurePlugin();
    WatchDrawingTool();
}

void ConsoleWindow::WatchDrawingTool() {
    if (state.DrawingToolWindow == kNoWindow || drawingToolWatch_) return;
    // The desktop destroys a child window with its parent but does not end the child's program:
    // the console watches the drawing tool's window and closes with it.
    drawingToolWatch_ = platform::watchWindowDestruction(state.DrawingToolWindow, [this](platform::WindowHandle) {
        drawingToolWatch_ = 0;
        close();
    });
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    ReleasePlugin();
    emit closed();
}

void ConsoleWindow::showMessage(const QString& text) {
    标签1->setText(text);
    标签1->show();
}

}  // namespace console
