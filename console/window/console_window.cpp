#include "console/window/console_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>

#include <filesystem>

#include "common/program_seams.h"
#include "common/work_folder.h"
#include "console/window/console_board.h"
#include "console/window/console_custom_edition.h"
#include "console/window/console_notice.h"
#include "console/window/console_question_reading.h"
#include "console/window/console_search.h"
#include "console/window/control_names.h"
#include "console/window/page_engine_choice.h"
#include "console/window/pointer_images.h"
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

// The order Tab walks, the form's: each panel makes its own controls, so the window sets it.
constexpr const char* kTabOrder[] = {"按钮1", "按钮2", "按钮3", "按钮4", "按钮5", "按钮6", "按钮7",
                                     "按钮8", "按钮9", "按钮0", "读网页按钮", "简笔画选择框", "缩小按钮",
                                     "放大按钮", "网版单选框", "QQ版单选框", "答案编辑框", "手动识题按钮",
                                     "自动识题选择框", "复位按钮", "ID编辑框", "列表框1", "获取题目按钮",
                                     "取地址按钮"};

}  // namespace

ConsoleWindow::ConsoleWindow(ConsoleOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(std::move(options.settings)),
      programFolder_(options.programFolder.empty() ? common::runningProgramFolder().string() : std::move(options.programFolder)),
      boardFolder_(boardFolderFor(settings_, programFolder_)),
      drawingToolProgram_(options.drawingToolProgram.empty() ? drawingToolBesideUs()
                                                             : std::move(options.drawingToolProgram)),
      webPageEngine_(std::move(options.webPageEngine)) {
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
    recognition_ = std::make_unique<RecognitionPanel>(*this);
    customEdition_ = std::make_unique<CustomEditionPanel>(*this, *recognition_);
    notice_ = std::make_unique<NoticePanel>(*this);
    connect(recognition_.get(), &RecognitionPanel::gameIdChanged, notice_.get(),
            &NoticePanel::OpenServiceWindowOnAccessCode);
    keepTabOrder();
    // The native window is made at the console's size and where the console goes in its
    // parent: should the toolkit ever apply its own idea of the geometry, it is the same.
    setFixedSize(kConsoleWidth, kConsoleHeight);
    move(0, 300);
    adoptNativeWindow();
    StartUp();
}

ConsoleWindow::~ConsoleWindow() {
    // A mark made after the console has gone would land nowhere.
    customEdition_->closeMarking();
    recognition_->disconnectCaptureBox();
    recognition_->ReleasePlugin();
    if (drawingToolWatch_) platform::stopWatchingWindow(drawingToolWatch_);
    search_->closePageControl();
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
    recognition_->start();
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
    recognition_->ReleasePlugin();
    emit closed();
}

void ConsoleWindow::showMessage(const QString& text) {
    标签1->setText(text);
    标签1->show();
}

void ConsoleWindow::setMessage(const QString& text) { 标签1->setText(text); }

void ConsoleWindow::hideMessage() { 标签1->hide(); }

QString ConsoleWindow::message() const { return 标签1->text(); }

QString ConsoleWindow::answer() const { return recognition_->answer(); }

void ConsoleWindow::setAnswer(const QString& text) { recognition_->setAnswer(text); }

QString ConsoleWindow::gameId() const { return recognition_->gameId(); }

}  // namespace console
