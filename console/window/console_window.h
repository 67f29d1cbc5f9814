#pragma once
// The console window: the board with its message line, the result buttons, the search button,
// the recognition group, and the hidden list, page control, buttons and timers. It places itself
// inside the drawing tool's window at start-up and hands the chosen picture over as "timu.bmp".
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/picture.h"
#include "common/settings.h"
#include "console/question_reading/custom_edition.h"
#include "console/window/console_state.h"
#include "platform/page_control.h"
#include "platform/types.h"
#include "platform/workers.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class PageControl;
}

namespace console {

class BoardPanel;
class ConsoleTimer;
class DrawingBoard;
class NoticePanel;
class SearchPanel;

// The class name the console's window carries on the desktop: never the drawing tool's.
inline constexpr const char* kConsoleClassName = "TPictaroConsole";
inline constexpr int kConsoleWidth = 440;
inline constexpr int kConsoleHeight = 252;

struct ConsoleOptions {
    common::Settings settings = common::Settings::load();
    std::string libraryPath;    // empty: Vendra.so in the program's folder
    std::string programFolder;  // the program's files; empty: the running program's folder
    // The drawing tool program whose window the console joins; empty: zorvex beside the program.
    std::string drawingToolProgram;
    // Makes the web page engine, which the setting page_engine chooses unless it says "static";
    // Pictaro gives platform::webPageEngine. Without it the page control loads with the static
    // engine.
    std::function<platform::PageEngine()> webPageEngine;
};

class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleWindow(ConsoleOptions options = {}, QWidget* parent = nullptr);
    ~ConsoleWindow() override;

    // The layer's handle of this window (the X window id on X11).
    platform::WindowHandle handle() const { return handle_; }
    const std::string& programFolder() const { return programFolder_; }

    ConsoleState state;

    // The panels, each with its controls and their handlers.
    BoardPanel& board() const { return *board_; }
    SearchPanel& search() const { return *search_; }
    NoticePanel& notice() const { return *notice_; }

    // What the panels share: the settings, the folders, the answer and the message line 标签1
    // over the board.
    common::Settings& settings() { return settings_; }
    const common::Settings& settings() const { return settings_; }
    const std::string& boardFolder() const { return boardFolder_; }
    const std::string& drawingToolProgram() const { return drawingToolProgram_; }
    QString answer() const;
    void setAnswer(const QString& text);
    // ID编辑框: the game window's id, or what the player typed there.
    QString gameId() const;
    void showMessage(const QString& text);
    // The text without showing a hidden line.
    void setMessage(const QString& text);
    void hideMessage();
    QString message() const;

public slots:
    // Watches the drawing tool's window: the console ends with it, as a child window does.
    void WatchDrawingTool();
    // Question reading (console_question_reading.cpp).
    void CaptureBoxPressed();
    void CaptureBoxMoved();
    void CaptureBoxReleased();
    void ManualRecognitionClick();
    void ManualRecognitionTick();
    void AutomaticRecognitionClick();
    void CheckGiveUpButton();
    void ResetRecognition();
    // A reading of the question line (code page 936), on the window thread.
    void ShowRecognisedText(const std::string& reading);
    // The 自定义 edition (console_custom_edition.cpp).
    void ChooseCustomEdition(bool chosen);
    void ChooseFixedEdition();
    void MarkQuestionArea();
    void MarkGiveUpArea();
    void BuildDictionaryClick();
    void LearnWordClick();
    void LearnWord(const QString& word);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void keepTabOrder();
    void adoptNativeWindow();
    void StartUp();

    QLabel* 标签1 = nullptr;
    QGroupBox* 分组框1 = nullptr;
    QRadioButton* 网版单选框 = nullptr;
    QRadioButton* QQ版单选框 = nullptr;
    QLineEdit* 答案编辑框 = nullptr;
    QPushButton* 手动识题按钮 = nullptr;
    QCheckBox* 自动识题选择框 = nullptr;
    QLabel* 图片框1 = nullptr;
    QPushButton* 复位按钮 = nullptr;
    QLineEdit* ID编辑框 = nullptr;
    ConsoleTimer* 时钟_检测可答题1 = nullptr;
    ConsoleTimer* 手动识题时钟 = nullptr;
    // The 自定义 edition's menu, on a right click in 分组框1.
    QMenu* 识题菜单 = nullptr;
    QAction* 自定义版菜单项 = nullptr;
    QAction* 标记题目区域菜单项 = nullptr;
    QAction* 标记放弃区域菜单项 = nullptr;
    QAction* 生成字库菜单项 = nullptr;
    QAction* 学字菜单项 = nullptr;

    // Question reading (console_question_reading.cpp).
    void connectRecognition();
    void disconnectCaptureBox();
    void ConfigurePlugin();
    void ReleasePlugin();
    void BindGameWindow();
    void UnbindGameWindow();
    void RecogniseQuestion();
    question_reading::Edition editionOf() const;
    bool gameIdPresent() const;
    void ShowRecognisedWord(const std::string& word);
    // The 自定义 edition (console_custom_edition.cpp).
    void connectCustomEdition();
    bool customEditionChosen() const;
    void uncheckEditionRadios();
    // The dictionary object 1 reads with: the edition's own in 自定义, else the default one.
    void LoadEditionDictionary();
    // The bound game window, or 0 (with the reason in 标签1) when there is none.
    platform::WindowHandle boundGameWindow(const QString& needsIdMessage);
    // Keeps a value in the settings file; the player hears when it cannot be written.
    void storeSetting(std::string_view key, const std::string& value);
    std::string customGiveUpPicture() const;
    std::string customDictionary() const;
    bool customDictionaryExists() const;
    void openMarking(const QString& hint, std::function<void(question_reading::GameArea, const common::Picture&)> marked);

    common::Settings settings_;
    std::string programFolder_;
    std::string boardFolder_;  // where the board's "timu.bmp" goes: the shared work folder
    std::string drawingToolProgram_;
    std::function<platform::PageEngine()> webPageEngine_;
    int drawingToolWatch_ = 0;
    platform::WindowHandle handle_ = 0;
    // The recognition workers (binding, readings, unbinding); closed when the console closes,
    // so that a reading that ends later changes nothing.
    platform::WorkerGroup readings_;
    // Building and learning the 自定义 edition's dictionary: cancelled when the console closes.
    platform::WorkerGroup dictionaryWork_;
    // Why recognition cannot read: no component, or no dictionary (UTF-8); empty when it can.
    std::string pluginProblem_;
    // Why the give-up button cannot be looked for, so no automatic recognition (UTF-8).
    std::string giveUpProblem_;
    // The game window's class (the setting game_class, else "FlashPlayer").
    std::string gameClass_;
    // The plus sign passed over the game during this drag: its drop elsewhere is no mistake.
    bool captureFoundGame_ = false;
    // The 自定义 edition as marked, and the folder of its dictionary and give-up picture.
    question_reading::CustomEdition custom_;
    std::filesystem::path customFolder_;
    // A dictionary is being built or learnt into: one at a time, so that none is lost.
    bool dictionaryWorkRuns_ = false;
    // The marking overlay while it shows: one at a time, and gone with the console.
    QPointer<QWidget> marking_;

    // Last, so that they go before the rest while the controls are still there.
    std::unique_ptr<BoardPanel> board_;
    std::unique_ptr<SearchPanel> search_;
    std::unique_ptr<NoticePanel> notice_;
};

}  // namespace console
