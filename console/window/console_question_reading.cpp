// Question reading: dragging the plus sign onto the game window, manual and automatic
// readings of the question line through the screen-automation component, and reset. Binding,
// reading and unbinding run on short worker threads; a reading's text comes back to the window
// thread, where it goes into 答案编辑框, LastRecognisedText and the drawing tool's title.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <utility>

#include "common/text936.h"
#include "console/question_reading/plugin_calls.h"
#include "console/question_reading/game_rules.h"
#include "console/window/console_search.h"
#include "console/window/console_timer.h"
#include "console/window/console_window.h"
#include "console/window/custom_edition_texts.h"
#include "console/window/pointer_images.h"
#include "platform/errors.h"
#include "platform/input.h"
#include "platform/windows.h"
#include "platform/workers.h"

namespace console {
namespace {

using namespace std::chrono_literals;

inline const QString kGameFound = QStringLiteral("恭喜：游戏ID获取成功！~");
inline const QString kManualNeedsId = QStringLiteral("使用[识题功能]须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
inline const QString kAutomaticNeedsId = QStringLiteral("使用[自动识题]须先获取游戏ID\r\n拖动+字到游戏窗口即可获取ID");
inline const QString kAutomaticNeedsAreas =
    QStringLiteral("自定义版自动识题须先标记题目区域和放弃按钮区域\r\n右键识题框即可标记");
// %1: the class of the window the plus sign was dropped on.
inline const QString kNotGameWindow = QStringLiteral("此窗口不是游戏窗口（类名：%1）\r\n浏览器游戏请在设置game_class中写其类名");

// How long the console's end waits for readings still running, so that none is left inside the
// component when the desktop connection closes. Readings take milliseconds; one that runs on
// keeps the component's objects until it ends.
constexpr auto kWorkersAtExit = 3s;

constexpr const char* kCaptureBoxEventsName = "CaptureBoxEvents";

// The left button's press, the moves and its release on 图片框1 become the capture's handlers.
class CaptureBoxEvents : public QObject {
public:
    CaptureBoxEvents(ConsoleWindow* console, QObject* box) : QObject(console), console_(console), box_(box) {
        setObjectName(QString::fromLatin1(kCaptureBoxEventsName));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box's own events while the console is taken down reach here too: the console is
        // touched only for the mouse events of its box.
        if (watched != box_) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                console_->CaptureBoxPressed();
                return true;
            case QEvent::MouseMove:
                console_->CaptureBoxMoved();
                return true;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                console_->CaptureBoxReleased();
                return true;
            default: return false;
        }
    }

private:
    ConsoleWindow* console_;
    QObject* box_;
};

}  // namespace

question_reading::Edition ConsoleWindow::editionOf() const {
    return 网版单选框->isChecked() ? question_reading::Edition::Web : question_reading::Edition::QQ;
}

bool ConsoleWindow::gameIdPresent() const { return question_reading::GameIdPresent(ID编辑框->text().toStdString()); }

void ConsoleWindow::disconnectCaptureBox() {
    // Before the toolkit takes the child windows down, so that their last events find no filter
    // that calls into a console already half gone.
    delete findChild<QObject*>(QString::fromLatin1(kCaptureBoxEventsName), Qt::FindDirectChildrenOnly);
}

void ConsoleWindow::connectRecognition() {
    图片框1->installEventFilter(new CaptureBoxEvents(this, 图片框1));
    connect(手动识题按钮, &QPushButton::clicked, this, &ConsoleWindow::ManualRecognitionClick);
    connect(手动识题时钟, &QTimer::timeout, this, &ConsoleWindow::ManualRecognitionTick);
    connect(自动识题选择框, &QCheckBox::clicked, this, &ConsoleWindow::AutomaticRecognitionClick);
    connect(时钟_检测可答题1, &QTimer::timeout, this, &ConsoleWindow::CheckGiveUpButton);
    connect(复位按钮, &QPushButton::clicked, this, &ConsoleWindow::ResetRecognition);
    connectCustomEdition();
}

void ConsoleWindow::ConfigurePlugin() {
    question_reading::PluginLoad load = question_reading::CreatePluginObjects(programFolder_);
    state.PluginObjects = load.objects;
    pluginProblem_ = std::move(load.problem);
    // The console works on without recognition, or without the automatic one; the player hears of
    // it when asking for it.
    if (pluginProblem_.empty()) {
        pluginProblem_ = question_reading::ConfigurePluginObjects(state.PluginObjects, programFolder_);
        giveUpProblem_ = question_reading::GiveUpPictureProblem(programFolder_);
    }
    for (const std::string* problem : {&pluginProblem_, &giveUpProblem_})
        if (!problem->empty()) platform::reportError("Pictaro: " + *problem);
    if (pluginProblem_.empty() && customEditionChosen()) LoadEditionDictionary();
}

void ConsoleWindow::ReleasePlugin() {
    // A dictionary being built runs the browser for a minute: it ends now, and its result is not
    // wanted.
    dictionaryWork_.cancel();
    dictionaryWork_.close();
    readings_.close();
    if (state.PluginObjects[0] || state.PluginObjects[1]) {
        if (!readings_.waitForWorkers(kWorkersAtExit))
            platform::reportError("Pictaro: a reading of the game window is still running at the end; "
                                  "the recognition objects are released when it ends");
        // Never under a reading that still runs: the last one to end releases them then.
        readings_.whenNoWorkerRuns([objects = std::exchange(state.PluginObjects, {})]() mutable {
            question_reading::ReleasePluginObjects(objects);
        });
    }
    state.LastRecognisedText.clear();
}

void ConsoleWindow::CaptureBoxPressed() {
    state.CaptureActive = 1;
    captureFoundGame_ = false;
    图片框1->clear();
    图片框1->setCursor(plusSignCursor());
    // The emptied box shows before the drag; the mouse's own events wait until the grab holds.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Moves and the release come to the box wherever the pointer goes.
    图片框1->grabMouse(plusSignCursor());
}

void ConsoleWindow::CaptureBoxMoved() {
    if (state.CaptureActive != 1) return;
    const platform::Point at = platform::cursorPosition();
    const platform::WindowHandle window = platform::windowFromPoint(at.x, at.y);
    const std::string handleText = std::to_string(window);
    if (!question_reading::IsGameWindowClass(platform::windowClassOrAncestors(window), gameClass_)) return;
    captureFoundGame_ = true;
    ID编辑框->setText(QString::fromStdString(handleText));
    // The box is narrower than a desktop's window id: its first digits are what the player reads.
    ID编辑框->setCursorPosition(0);
    标签1->setText(kGameFound);
}

void ConsoleWindow::CaptureBoxReleased() {
    const bool wasActive = state.CaptureActive == 1;
    state.CaptureActive = 0;
    图片框1->setPixmap(QPixmap::fromImage(plusSignImage()));
    图片框1->setCursor(handCursor());
    图片框1->releaseMouse();
    if (!wasActive || captureFoundGame_) return;
    // Dropped without having met the game: the player learns which class the window has, so
    // that a browser game can be named in game_class. A drop on nothing or back on the console
    // (a click on the plus sign) is no attempt.
    const platform::Point at = platform::cursorPosition();
    const platform::WindowHandle window = platform::windowFromPoint(at.x, at.y);
    if (window == 0 || window == handle_) return;
    const std::string className = platform::windowClassOrAncestors(window);
    if (className == kConsoleClassName || question_reading::IsGameWindowClass(className, gameClass_)) return;
    // Shown even over a picture on the board: the player is looking for the answer.
    showMessage(kNotGameWindow.arg(QString::fromStdString(className)));
}

void ConsoleWindow::ManualRecognitionClick() {
    if (!gameIdPresent()) {
        showMessage(kManualNeedsId);
        return;
    }
    if (!pluginProblem_.empty()) {
        showMessage(QString::fromStdString(pluginProblem_));
        return;
    }
    if (customEditionChosen() && (!custom_.questionArea || !customDictionaryExists())) {
        showMessage(!custom_.questionArea ? kNeedsQuestionArea : kNeedsDictionary);
        return;
    }
    // A reading needs no give-up picture: the player hears of it and the reading goes on.
    if (!giveUpProblem_.empty() && !customEditionChosen()) showMessage(QString::fromStdString(giveUpProblem_));
    BindGameWindow();
    手动识题时钟->setTimerInterval(100);
}

void ConsoleWindow::ManualRecognitionTick() {
    手动识题时钟->setTimerInterval(0);
    RecogniseQuestion();
}

void ConsoleWindow::AutomaticRecognitionClick() {
    if (!自动识题选择框->isChecked()) {
        时钟_检测可答题1->setTimerInterval(0);
        state.LastRecognisedText.clear();
        const question_reading::PluginObjects objects = state.PluginObjects;
        readings_.start([objects](const platform::Worker&) { question_reading::UnbindGameWindow(objects); });
        return;
    }
    // The 自定义 edition looks for the button the player marked, not the editions' picture.
    const std::string& problem = !pluginProblem_.empty() || customEditionChosen() ? pluginProblem_ : giveUpProblem_;
    QString refusal;
    if (!gameIdPresent()) refusal = kAutomaticNeedsId;
    else if (!problem.empty()) refusal = QString::fromStdString(problem);
    else if (customEditionChosen() && (!custom_.questionArea || !custom_.giveUpArea)) refusal = kAutomaticNeedsAreas;
    else if (customEditionChosen() && !customDictionaryExists()) refusal = kNeedsDictionary;
    if (!refusal.isEmpty()) {
        自动识题选择框->setChecked(false);
        showMessage(refusal);
        return;
    }
    BindGameWindow();
    时钟_检测可答题1->setTimerInterval(1000);
}

void ConsoleWindow::CheckGiveUpButton() {
    if (!state.PluginObjects[0]) return;
    if (customEditionChosen()) {
        if (!custom_.giveUpArea) return;
        if (question_reading::GiveUpButtonShows(state.PluginObjects[0], question_reading::GiveUpSearchArea(*custom_.giveUpArea),
                                                customGiveUpPicture()))
            RecogniseQuestion();
        return;
    }
    if (question_reading::GiveUpButtonShows(state.PluginObjects[0], question_reading::GiveUpArea(editionOf())))
        RecogniseQuestion();
}

void ConsoleWindow::ResetRecognition() {
    时钟_检测可答题1->setTimerInterval(0);
    state.LastRecognisedText.clear();
    答案编辑框->clear();
    自动识题选择框->setChecked(false);
    UnbindGameWindow();
    ID编辑框->setText(QStringLiteral("0"));
}

void ConsoleWindow::BindGameWindow() {
    const std::int64_t gameWindow = question_reading::GameIdFromText(ID编辑框->text().toStdString());
    const platform::ObjectRef object = state.PluginObjects[0];
    readings_.start(
        [object, gameWindow](const platform::Worker&) { question_reading::BindGameWindow(object, gameWindow); });
}

void ConsoleWindow::UnbindGameWindow() { question_reading::UnbindGameWindow(state.PluginObjects); }

void ConsoleWindow::RecogniseQuestion() {
    const platform::ObjectRef object = state.PluginObjects[0];
    if (customEditionChosen()) {
        if (!custom_.questionArea) return;
        readings_.start([this, object, area = *custom_.questionArea, colours = custom_.textColours,
                         prefix = custom_.prefix](const platform::Worker& worker) {
            std::string word =
                question_reading::QuestionWordAfterPrefix(question_reading::ReadQuestionArea(object, area, colours), prefix);
            worker.post([this, word = std::move(word)] { ShowRecognisedWord(word); });
        });
        return;
    }
    // The edition is read now, on the window thread; the worker gets the area.
    const question_reading::GameArea area = question_reading::QuestionArea(editionOf());
    readings_.start([this, object, area](const platform::Worker& worker) {
        std::string reading = question_reading::ReadQuestionArea(object, area);
        worker.post([this, reading = std::move(reading)] { ShowRecognisedText(reading); });
    });
}

void ConsoleWindow::ShowRecognisedText(const std::string& reading) {
    ShowRecognisedWord(question_reading::QuestionWordOf(reading));
}

void ConsoleWindow::ShowRecognisedWord(const std::string& word) {
    if (word.empty()) return;
    state.LastRecognisedText = word;
    const std::string utf8 = common::cp936ToUtf8(word);
    答案编辑框->setText(QString::fromStdString(utf8));
    if (state.DrawingToolWindow != kNoWindow && state.DrawingToolWindow != 0)
        platform::setWindowTitle(state.DrawingToolWindow, utf8);
    search_->LoadAheadNow();
}

}  // namespace console
