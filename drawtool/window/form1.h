#pragma once
// Form1, the drawing tool's main window (class TForm1): the preview, the drawing options, the
// question field, the log and the status bar; it owns the global hotkeys and the commands.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/picture.h"
#include "common/settings.h"
#include "drawtool/state/drawtool_state.h"
#include "drawtool/state/hotkey_settings.h"
#include "drawtool/window/status_bar.h"
#include "platform/single_instance.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/types.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace drawtool {

class PictureView;
class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(common::Settings settings = common::Settings::load(), QWidget* parent = nullptr);
    ~TForm1() override;

    // The layer's handle of this window (the X window id on X11).
    platform::WindowHandle handle() const { return handle_; }
    bool drawingRuns() const { return drawing_; }
    // Where the menu's options are saved; the user's settings file unless set.
    void setSettingsPath(std::string path) { settingsPath_ = std::move(path); }

    // Opens a fresh, hidden capture overlay as Form2 (program start and N11).
    TForm2* CreateOverlay();
    // What the overlay delivers: image1 takes the region's size and shows it.
    void ShowCapturedRegion(const common::Picture& region);

    // Program-wide state, kept current from the controls.
    DrawToolState state;
    // Atoms of "0" to "5" as the hotkeys of the system, and of "6" for F3, the pause of our own,
    // "7" for 彩色画图.
    std::array<std::int32_t, 8> HotkeyAtoms{};

    // The capture overlay last opened (N11, the palette and brush marking), null when none.
    TForm2* overlay() const;

public slots:
    void FormCreate();
    void FormDestroy();
    // The hotkey message: wParam the identifier (unused), lParam modifiers | key << 16.
    void WMHotKey(std::uint32_t wParam, std::uint32_t lParam);
    // What a later start hands over (drawtool/window/instance_messages.h): comes forward, or acts on a
    // sent hotkey as on its press. False for a key that names no hotkey, or an unknown message.
    bool TakeInstanceMessage(const platform::InstanceMessage& message);

    void N3Click();
    void N18Click();
    void N15Click();
    void N5Click();
    void N7Click();
    void N8Click();
    void LineModeItemClick(bool checked);
    void FailsafeItemClick(bool checked);
    void PaletteItemClick();
    void BrushItemClick();
    void ColourDrawItemClick();
    void F41Click();
    void F21Click();
    void N12Click();
    void N11Click();
    void N10Click();
    void N14Click();
    void N17Click();
    // The notes in our own window (the handler could not open them).
    void ShowNotesInOwnWindow();
    void TrackBar1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Edit2KeyUp();

    void ChoosePicture();

    // 标记调色板: the swatches found in the region dragged at topLeft (screen pixels) are outlined
    // and numbered in the preview and kept, relative to the window under them.
    void TakeMarkedPalette(const common::Picture& region, platform::Point topLeft);
    // 标记画笔大小: the widest brush size shown in the region becomes brush_width.
    void TakeMarkedBrushes(const common::Picture& region);
    // 彩色画图 at the start point.
    void DrawInColourAtStart();

    // The hotkeys as the settings place them.
    const HotKeySetup& hotKeySetup() const { return hotkeys_; }

    // Registers the hotkeys not yet held; reports those another program holds and those the
    // keyboard has no key for, once when they are first missing and once when they are all
    // taken over.
    void RegisterMissingHotKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing during a drawing ends the drawing at its next scan position, as F2 does.
    void closeEvent(QCloseEvent* event) override;

private:
    // The widgets, named as the window's description names them; their object names are the same,
    // by which tests find them. The menu bar (MainMenu1) and its items are built from a table
    // (form1_menu.cpp) and kept by the toolkit alone.
    QWidget* ClientArea = nullptr;  // below the menu bar, a native window of its own
    QPlainTextEdit* Memo1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    PictureView* image1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* chk2 = nullptr;
    QCheckBox* chk3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button3 = nullptr;
    QPointer<TForm2> Form2;
    // The notes in our own window, when the desktop's handler could not open them.
    QPointer<QWidget> NotesWindow1;

    // The file name the open dialog keeps: its last confirmed choice.
    QString dlgOpen1FileName;

    // Retries, once a second, the hotkeys that another program (a first copy) holds.
    QTimer* HotKeyRetry = nullptr;

    void buildControls();
    void buildMenu();
    void keepStateCurrent();
    void adoptNativeWindow();
    // A screen that shrank leaves the window's frame whole on it.
    void keepOnScreen(platform::ScreenSize size);
    // On a Wayland desktop: what works there, in the log, once.
    void noteDesktopSession();
    // False, said in the log and the status bar, when F4's start point lies over no window a
    // drawing can reach.
    bool startPointReachable();

    // Runs a command; an error ends it and shows the error box, the window stays usable.
    void runCommand(const std::function<void()>& command);
    void setStatus(const QString& text);
    void setCaption(const QString& text);
    void setTopmost(bool topmost);
    // Shows the window in front, also from minimised.
    void comeForward();
    // The console this window holds (a child of its client area), 0 when none.
    platform::WindowHandle heldConsole() const;
    // Loads PicturePath into picture, prepares it and shows a copy in image1.
    void loadPrepareAndShow(common::Picture& picture);
    // Opens the address made from the host setting with the desktop's handler; the status says
    // when the host (what, as the status names it) is unset or names no host. True when opened.
    bool openAddress(std::string_view hostKey, const std::function<std::optional<std::string>(std::string_view)>& address,
                     const QString& what);

    // Saves a setting the menu changed (an option, the marked palette or brush); a file that
    // cannot be written is said in the log.
    void saveSetting(std::string_view key, const std::string& value);

    common::Settings settings_;
    // The palette marked while the program runs (the settings file's until then).
    std::string markedPalette_;
    int markedBrushWidth_ = 0;  // 0: the settings' brush_width
    std::string settingsPath_;
    platform::WindowHandle handle_ = 0;
    bool drawing_ = false;
    platform::DesktopSession session_;
    bool destroyed_ = false;
    HotKeySetup hotkeys_;
    // When 启动游戏 last started a console that has not joined the window yet.
    bool consoleStarting_ = false;
    std::chrono::steady_clock::time_point consoleStartedAt_{};
    std::vector<int> missingHotKeys_;  // indexes into hotkeys_.hotkeys
};

}  // namespace drawtool
