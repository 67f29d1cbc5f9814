// Question reading: dragging the plus sign onto the game window, manual and automatic
// readings of the question line through the screen-automation component, and reset. Binding,
// reading and unbinding run on short worker threads; a reading's text comes back to the window
// thread, where it goes into 答案编辑框, LastRecognisedText and the drawing tool's title.
#include "console/window/console_question_reading.h"

#include <QCheckBox>
#include <QGroupBox>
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
#include "console/window/console_custom_edition.h"
#include "console/window/console_search.h"
#include "console/window/console_timer.h"
#include "console/window/console_window.h"
#include "console/window/control_names.h"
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
    CaptureBoxEvents(RecognitionPanel* panel, QObject* parent, QObject* box) : QObject(parent), console_(panel), box_(box) {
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
    RecognitionPanel* console_;
    QObject* box_;
};

}  // namespace

RecognitionPanel::RecognitionPanel(ConsoleWindow& console)
    : console_(console),
      gameClass_(question_reading::GameClassOf(console.settings().value(common::Settings::kGameClass).value_or(""))) {
    分组框1 = named(new QGroupBox(&console), "分组框1", 360, 52, 72, 156);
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
    时钟_检测可答题1 = namedTimer(&console, "时钟_检测可答题1");
    手动识题时钟 = namedTimer(&console, "手动识题时钟");

    captureBoxEvents_ = new CaptureBoxEvents(this, &console, 图片框1);
    图片框1->installEventFilter(captureBoxEvents_);
    connect(手动识题按钮, &QPushButton::clicked, this, &RecognitionPanel::ManualRecognitionClick);
    connect(手动识题时钟, &QTimer::timeout, this, &RecognitionPanel::ManualRecognitionTick);
    connect(自动识题选择框, &QCheckBox::clicked, this, &RecognitionPanel::AutomaticRecognitionClick);
    connect(时钟_检测可答题1, &QTimer::timeout, this, &RecognitionPanel::CheckGiveUpButton);
    connect(复位按钮, &QPushButton::clicked, this, &RecognitionPanel::ResetRecognition);
    // The group's own right click, and its controls' that have no menu of their own.
    分组框1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(分组框1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { emit menuRequested(分组框1->mapToGlobal(at)); });
    connect(ID编辑框, &QLineEdit::textChanged, this, &RecognitionPanel::gameIdChanged);
    connect(网版单选框, &QRadioButton::clicked, this, &RecognitionPanel::fixedEditionClicked);
    connect(QQ版单选框, &QRadioButton::clicked, this, &RecognitionPanel::fixedEditionClicked);
}

RecognitionPanel::~RecognitionPanel() = default;

void RecognitionPanel::start() {
    图片框1->setPixmap(QPixmap::fromImage(plusSignImage()));
    ConfigurePlugin();
}

QString RecognitionPanel::answer() const { return 答案编辑框->text(); }

void RecognitionPanel::setAnswer(const QString& text) { 答案编辑框->setText(text); }

QString RecognitionPanel::gameId() const { return ID编辑框->text(); }

void RecognitionPanel::uncheckEditionRadios() {
    // Exclusive buttons cannot all be unchecked: for a moment they are not.
    for (QRadioButton* radio : {网版单选框, QQ版单选框}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

void RecognitionPanel::chooseWebEdition() { 网版单选框->setChecked(true); }

void RecognitionPanel::loadReadingDictionary(const std::string& file) {
    const platform::ObjectRef object = console_.state.PluginObjects[0];
    if (!object) return;
    // Serialised with the readings on the object: a reading sees one dictionary or the other.
    readings_.start([object, file](const platform::Worker&) {
        if (!question_reading::LoadReadingDictionary(object, file))
            platform::reportError("Pictaro: the dictionary " + file + " cannot be read");
    });
}

question_reading::Edition RecognitionPanel::editionOf() const {
    return 网版单选框->isChecked() ? question_reading::Edition::Web : question_reading::Edition::QQ;
}

bool RecognitionPanel::gameIdPresent() const { return question_reading::GameIdPresent(ID编辑框->text().toStdString()); }

void RecognitionPanel::disconnectCaptureBox() {
    // Before the toolkit takes the child windows down, so that their last events find no filter
    // that calls into a console already half gone.
    delete captureBoxEvents_.data();
}

void RecognitionPanel::ConfigurePlugin() {
    question_reading::PluginLoad load = question_reading::CreatePluginObjects(console_.programFolder());
    console_.state.PluginObjects = load.objects;
    pluginProblem_ = std::move(load.problem);
    // The console works on without recognition, or without the automatic one; the player hears of
    // it when asking for it.
    if (pluginProblem_.empty()) {
        pluginProblem_ = question_reading::ConfigurePluginObjects(console_.state.PluginObjects, console_.programFolder());
        giveUpProblem_ = question_reading::GiveUpPictureProblem(console_.programFolder());
    }
    for (const std::string* problem : {&pluginProblem_, &giveUpProblem_})
        if (!problem->empty()) platform::reportError("Pictaro: " + *problem);
    if (pluginProblem_.empty() && console_.customEdition().chosen()) console_.customEdition().LoadEditionDictionary();
}

void RecognitionPanel::ReleasePlugin() {
    // A dictionary being built runs the browser for a minute: it ends now, and its result is not
    // wanted.
    console_.customEdition().stopDictionaryWork();
    readings_.close();
    if (console_.state.PluginObjects[0] || console_.state.PluginObjects[1]) {
        if (!readings_.waitForWorkers(kWorkersAtExit))
            platform::reportError("Pictaro: a reading of the game window is still running at the end; "
                                  "the recognition objects are released when it ends");
        // Never under a reading that still runs: the last one to end releases them then.
        readings_.whenNoWorkerRuns([objects = std::exchange(console_.state.PluginObjects, {})]() mutable {
            question_reading::ReleasePluginObjects(objects);
        });
    }
    console_.state.LastRecognisedText.clear();
}

void RecognitionPanel::CaptureBoxPressed() {
    console_.state.CaptureActive = 1;
    captureFoundGame_ = false;
    图片框1->clear();
    图片框1->setCursor(plusSignCursor());
    // The emptied box shows before the drag; the mouse's own events wait until the grab holds.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Moves and the release come to the box wherever the pointer goes.
    图片框1->grabMouse(plusSignCursor());
}

void RecognitionPanel::CaptureBoxMoved() {
    if (console_.state.CaptureActive != 1) return;
    const platform::Point at = platform::cursorPosition();
    const platform::WindowHandle window = platform::windowFromPoint(at.x, at.y);
    const std::string handleText = std::to_string(window);
    if (!question_reading::IsGameWindowClass(platform::windowClassOrAncestors(window), gameClass_)) return;
    captureFoundGame_ = true;
    ID编辑框->setText(QString::fromStdString(handleText));
    // The box is narrower than a desktop's window id: its first digits are what the player reads.
    ID编辑框->setCursorPosition(0);
    console_.setMessage(kGameFound);
}

void RecognitionPanel::CaptureBoxReleased() {
    const bool wasActive = console_.state.CaptureActive == 1;
    console_.state.CaptureActive = 0;
    图片框1->setPixmap(QPixmap::fromImage(plusSignImage()));
    图片框1->setCursor(handCursor());
    图片框1->releaseMouse();
    if (!wasActive || captureFoundGame_) return;
    // Dropped without having met the game: the player learns which class the window has, so
    // that a browser game can be named in game_class. A drop on nothing or back on the console
    // (a click on the plus sign) is no attempt.
    const platform::Point at = platform::cursorPosition();
    const platform::WindowHandle window = platform::windowFromPoint(at.x, at.y);
    if (window == 0 || window == console_.handle()) return;
    const std::string className = platform::windowClassOrAncestors(window);
    if (className == kConsoleClassName || question_reading::IsGameWindowClass(className, gameClass_)) return;
    // Shown even over a picture on the board: the player is looking for the answer.
    console_.showMessage(kNotGameWindow.arg(QString::fromStdString(className)));
}

void RecognitionPanel::ManualRecognitionClick() {
    const CustomEditionPanel& custom = console_.customEdition();
    if (!gameIdPresent()) {
        console_.showMessage(kManualNeedsId);
        return;
    }
    if (!pluginProblem_.empty()) {
        console_.showMessage(QString::fromStdString(pluginProblem_));
        return;
    }
    if (custom.chosen() && (!custom.edition().questionArea || !custom.dictionaryExists())) {
        console_.showMessage(!custom.edition().questionArea ? kNeedsQuestionArea : kNeedsDictionary);
        return;
    }
    // A reading needs no give-up picture: the player hears of it and the reading goes on.
    if (!giveUpProblem_.empty() && !custom.chosen()) console_.showMessage(QString::fromStdString(giveUpProblem_));
    BindGameWindow();
    手动识题时钟->setTimerInterval(100);
}

void RecognitionPanel::ManualRecognitionTick() {
    手动识题时钟->setTimerInterval(0);
    RecogniseQuestion();
}

void RecognitionPanel::AutomaticRecognitionClick() {
    const CustomEditionPanel& custom = console_.customEdition();
    if (!自动识题选择框->isChecked()) {
        时钟_检测可答题1->setTimerInterval(0);
        console_.state.LastRecognisedText.clear();
        const question_reading::PluginObjects objects = console_.state.PluginObjects;
        readings_.start([objects](const platform::Worker&) { question_reading::UnbindGameWindow(objects); });
        return;
    }
    // The 自定义 edition looks for the button the player marked, not the editions' picture.
    const std::string& problem = !pluginProblem_.empty() || custom.chosen() ? pluginProblem_ : giveUpProblem_;
    QString refusal;
    if (!gameIdPresent()) refusal = kAutomaticNeedsId;
    else if (!problem.empty()) refusal = QString::fromStdString(problem);
    else if (custom.chosen() && (!custom.edition().questionArea || !custom.edition().giveUpArea)) refusal = kAutomaticNeedsAreas;
    else if (custom.chosen() && !custom.dictionaryExists()) refusal = kNeedsDictionary;
    if (!refusal.isEmpty()) {
        自动识题选择框->setChecked(false);
        console_.showMessage(refusal);
        return;
    }
    BindGameWindow();
    时钟_检测可答题1->setTimerInterval(1000);
}

void RecognitionPanel::CheckGiveUpButton() {
    const CustomEditionPanel& custom = console_.customEdition();
    if (!console_.state.PluginObjects[0]) return;
    if (custom.chosen()) {
        if (!custom.edition().giveUpArea) return;
        if (question_reading::GiveUpButtonShows(console_.state.PluginObjects[0], question_reading::GiveUpSearchArea(*custom.edition().giveUpArea),
                                                custom.giveUpPicture()))
            RecogniseQuestion();
        return;
    }
    if (question_reading::GiveUpButtonShows(console_.state.PluginObjects[0], question_reading::GiveUpArea(editionOf())))
        RecogniseQuestion();
}

void RecognitionPanel::ResetRecognition() {
    时钟_检测可答题1->setTimerInterval(0);
    console_.state.LastRecognisedText.clear();
    答案编辑框->clear();
    自动识题选择框->setChecked(false);
    UnbindGameWindow();
    ID编辑框->setText(QStringLiteral("0"));
}

void RecognitionPanel::BindGameWindow() {
    const std::int64_t gameWindow = question_reading::GameIdFromText(ID编辑框->text().toStdString());
    const platform::ObjectRef object = console_.state.PluginObjects[0];
    readings_.start(
        [object, gameWindow](const platform::Worker&) { question_reading::BindGameWindow(object, gameWindow); });
}

void RecognitionPanel::UnbindGameWindow() { question_reading::UnbindGameWindow(console_.state.PluginObjects); }

void RecognitionPanel::RecogniseQuestion() {
    const CustomEditionPanel& custom = console_.customEdition();
    const platform::ObjectRef object = console_.state.PluginObjects[0];
    if (custom.chosen()) {
        if (!custom.edition().questionArea) return;
        readings_.start([this, object, area = *custom.edition().questionArea, colours = custom.edition().textColours,
                         prefix = custom.edition().prefix](const platform::Worker& worker) {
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

void RecognitionPanel::ShowRecognisedText(const std::string& reading) {
    ShowRecognisedWord(question_reading::QuestionWordOf(reading));
}

void RecognitionPanel::ShowRecognisedWord(const std::string& word) {
    if (word.empty()) return;
    console_.state.LastRecognisedText = word;
    const std::string utf8 = common::cp936ToUtf8(word);
    答案编辑框->setText(QString::fromStdString(utf8));
    if (console_.state.DrawingToolWindow != kNoWindow && console_.state.DrawingToolWindow != 0)
        platform::setWindowTitle(console_.state.DrawingToolWindow, utf8);
    console_.search().LoadAheadNow();
}

}  // namespace console
