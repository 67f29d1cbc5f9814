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

#include "common/work_folder.h"
#include "console/question_reading/game_rules.h"
#include "console/window/console_board.h"
#include "console/window/console_notice.h"
#include "console/window/console_search.h"
#include "console/window/console_timer.h"
#include "console/window/control_names.h"
#include "console/window/drawing_board.h"
#include "console/window/page_engine_choice.h"
#include "console/window/pointer_images.h"
#include "platform/page_control.h"
#include "platform/qt/window_adoption.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace console {
namespace {

inline const QString kCaption = QStringLiteral("你画我猜辅助Tamlo修改版");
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

// The order the keyboard's Tab walks, as the controls stood before there were panels.
constexpr const char* kTabOrder[] = {"按钮1", "按钮2", "按钮3", "按钮4", "按钮5", "按钮6", "按钮7",
                                     "按钮8", "按钮9", "按钮0", "读网页按钮", "简笔画选择框", "缩小按钮",
                                     "放大按钮", "网版单选框", "QQ版单选框", "答案编辑框", "手动识题按钮",
                                     "自动识题选择框", "复位按钮", "ID编辑框", "列表框1"};

}  // namespace

ConsoleWindow::ConsoleWindow(ConsoleOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(std::move(options.settings)),
      programFolder_(options.programFolder.empty() ? common::runningProgramFolder().string() : std::move(options.programFolder)),
      boardFolder_(boardFolderFor(settings_, programFolder_)),
      drawingToolProgram_(options.drawingToolProgram.empty() ? drawingToolBesideUs()
                                                             : std::move(options.drawingToolProgram)),
      webPageEngine_(std::move(options.webPageEngine)),
      gameClass_(question_reading::GameClassOf(settings_.value(common::Settings::kGameClass).value_or(""))) {
    setObjectName(QStringLiteral("ConsoleWindow"));
    setWindowTitle(kCaption);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    setFont(font);
    board_ = std::make_unique<BoardPanel>(*this);
    标签1 = named(new QLabel(kWaitingForSearch, board_->boardWidget()), "标签1", 1, 5, 338, 32);
    标签1->setTextFormat(Qt::PlainText);
    标签1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    search_ = std::make_unique<SearchPanel>(*this, std::move(options.libraryPath));
    buildControls();
    keepTabOrder();
    connectRecognition();
    notice_ = std::make_unique<NoticePanel>(*this);
    connect(ID编辑框, &QLineEdit::textChanged, notice_.get(), &NoticePanel::OpenServiceWindowOnAccessCode);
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
    search_->closePageControl();
}

void ConsoleWindow::buildControls() {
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

    时钟_检测可答题1 = namedTimer(this, "时钟_检测可答题1");
    手动识题时钟 = namedTimer(this, "手动识题时钟");
}

void ConsoleWindow::keepTabOrder() {
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        QWidget* next = findChild<QWidget*>(QString::fromUtf8(name));
        if (previous && next) setTabOrder(previous, next);
        if (next) previous = next;
    }
}

void ConsoleWindow::adoptNativeWindow() {
    handle_ = platform::qt::adoptWidget(*this, kConsoleClassName, kCaption.toStdString());
    search_->openPageControl(handle_, choosePageEngine(settings_, webPageEngine_));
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

void ConsoleWindow::setMessage(const QString& text) { 标签1->setText(text); }

void ConsoleWindow::hideMessage() { 标签1->hide(); }

QString ConsoleWindow::message() const { return 标签1->text(); }

QString ConsoleWindow::answer() const { return 答案编辑框->text(); }

void ConsoleWindow::setAnswer(const QString& text) { 答案编辑框->setText(text); }

QString ConsoleWindow::gameId() const { return ID编辑框->text(); }

}  // namespace console
