#pragma once
// The console window: its panels (board, search, recognition with the 自定义 edition, notice)
// side by side, each with its own controls and handlers, and what they share: the program state,
// the settings and the message line. It places itself inside the drawing tool's window at
// start-up; the board hands the chosen picture over as "timu.bmp".
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "common/program_seams.h"
#include "common/settings.h"
#include "console/window/console_state.h"
#include "pages/page_control.h"
#include "platform/types.h"

class QLabel;

namespace platform {
class PageControl;
}

namespace console {

class BoardPanel;
class CustomEditionPanel;
class NoticePanel;
class RecognitionPanel;
class SearchPanel;

// The class name the console's window carries on the desktop: never the drawing tool's.
inline constexpr const char* kConsoleClassName = common::seams::kConsoleWindowClass.data();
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
    RecognitionPanel& recognition() const { return *recognition_; }
    CustomEditionPanel& customEdition() const { return *customEdition_; }
    NoticePanel& notice() const { return *notice_; }

    // What the panels share: the settings, the folders, the answer, the game's id and the
    // message line 标签1 over the board.
    common::Settings& settings() { return settings_; }
    const common::Settings& settings() const { return settings_; }
    const std::string& boardFolder() const { return boardFolder_; }
    const std::string& drawingToolProgram() const { return drawingToolProgram_; }
    // 答案编辑框: the recognised or typed question word.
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

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void keepTabOrder();
    void adoptNativeWindow();
    void StartUp();

    common::Settings settings_;
    std::string programFolder_;
    std::string boardFolder_;  // where the board's "timu.bmp" goes: the shared work folder
    std::string drawingToolProgram_;
    std::function<platform::PageEngine()> webPageEngine_;
    int drawingToolWatch_ = 0;
    platform::WindowHandle handle_ = 0;
    QLabel* 标签1 = nullptr;

    // Last, so that they go before the rest while the controls are still there.
    std::unique_ptr<BoardPanel> board_;
    std::unique_ptr<SearchPanel> search_;
    std::unique_ptr<RecognitionPanel> recognition_;
    std::unique_ptr<CustomEditionPanel> customEdition_;
    std::unique_ptr<NoticePanel> notice_;
};

}  // namespace console
