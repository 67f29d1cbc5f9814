// The options of our own in the 设置 menu (line mode, the failsafe) and the frame time, read from
// and saved to the settings file; F3 through the desktop's hotkeys; progress in panel 1.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "common/bmp.h"
#include "drawtool/state/drawing_options.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_hotkeys.h"
#include "platform/memory/memory_input.h"
#include "platform/pending_events.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

using platform::hotKeyLParam;

constexpr std::uint32_t kVkF3 = 0x72;

// A file that cannot be opened gives an empty string instead of an error, so a missing settings
// file shows up as a failed comparison in the caller.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WindowTest, OptionsComeFromTheSettingsAndShowInTheMenu) {
    struct Case {
        const char* settings;
        bool lineMode, failsafe;
        int frame;
    };
    // Either spelling of a switch counts (1 or yes, 0 or off), while a value outside them, such as
    // maybe or 2, leaves the default: line mode off, failsafe on. A frame time of 0 or 1001 is
    // likewise dropped for the default of 16.
    const Case cases[] = {
        {"", false, true, 16},
        {"line_mode = 1\nfailsafe = 0\nframe_time = 33\n", true, false, 33},
        {"line_mode = yes\nfailsafe = off\nframe_time = 0\n", true, false, 16},
        {"line_mode = maybe\nfailsafe = 2\n", false, true, 16},
        {"frame_time = 16ms\n", false, true, 16},
        {"frame_time = 1001\n", false, true, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        makeForm(c.settings);
        EXPECT_EQ(form->state.lineMode, c.lineMode);
        EXPECT_EQ(form->state.failsafe, c.failsafe);
        EXPECT_EQ(form->state.frameMilliseconds, c.frame);
        EXPECT_TRUE(widget<QAction>("LineModeItem")->isCheckable());
        EXPECT_EQ(widget<QAction>("LineModeItem")->isChecked(), c.lineMode);
        EXPECT_EQ(widget<QAction>("FailsafeItem")->isChecked(), c.failsafe);
    }
}

TEST_F(WindowTest, SwitchingAnOptionSavesItKeepingTheRestOfTheFile) {
    // The window already exists when this file is written, so the save has to merge its line with
    // what is on disk at that moment, not with what was read at the start.
    const std::filesystem::path path = folder / "settings.ini";
    {
        // The inner block closes the stream, so the text is on disk before the menu item makes the
        // window read and rewrite it.
        std::ofstream out(path);
        out << "; the player's own notes\ngame_host = example.test\nline_mode = 0\n";
    }
    widget<QAction>("LineModeItem")->trigger();
    EXPECT_TRUE(form->state.lineMode);
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("开启：直线模式"));
    widget<QAction>("FailsafeItem")->trigger();
    EXPECT_FALSE(form->state.failsafe);
    // The whole text is compared: the note and the unrelated key stay, line_mode changes in its
    // own place, and failsafe, which the file did not have, is added at the end.
    EXPECT_EQ(fileText(path), "; the player's own notes\ngame_host = example.test\nline_mode = 1\nfailsafe = 0\n");

    // The next start finds them so.
    makeForm(fileText(path));
    EXPECT_TRUE(form->state.lineMode);
    EXPECT_FALSE(form->state.failsafe);
    EXPECT_TRUE(widget<QAction>("LineModeItem")->isChecked());
    EXPECT_FALSE(widget<QAction>("FailsafeItem")->isChecked());
}

TEST_F(WindowTest, ASettingsFileThatCannotBeWrittenIsSaidInTheLog) {
    // The path runs through settings.ini as if it were a folder. The next line makes it a regular
    // file, so neither opening the path nor creating its folders can succeed, whatever rights the
    // test runs with.
    form->setSettingsPath((folder / "settings.ini" / "inside a file").string());
    { std::ofstream(folder / "settings.ini") << "x = 1\n"; }
    widget<QAction>("LineModeItem")->trigger();
    EXPECT_TRUE(form->state.lineMode) << "the option holds for this run";
    EXPECT_TRUE(widget<QPlainTextEdit>("Memo1")->toPlainText().startsWith(QStringLiteral("设置文件无法写入：")));
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Names that
// begin with a dot are included, which is how the lock file is seen.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type bits and keeps the permissions. A failed stat gives 0, which cannot
// equal the 0600 the tests expect.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The settings may hold the mailbox's password: whatever the umask and the earlier file's
// permissions, the saved file is the player's alone.
TEST(SaveSetting, TheSavedFileIsReadableByItsOwnerAlone) {
    struct Case {
        const char* name;
        mode_t umask;
        mode_t earlier;  // 0: no earlier file
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("save_setting_" + std::to_string(::getpid()));
    // The umask belongs to the whole process, so the one found here is kept and put back after the
    // loop.
    const mode_t saved = ::umask(0);
    // With no umask an ordinary new file would get 0666, and with 022 it would get 0644. Only a
    // save that sets the mode itself gives 0600 in all three cases.
    for (const Case& c : {Case{"a new file, no umask", 0, 0}, Case{"a new file in a new folder", 022, 0},
                          Case{"an earlier file others can read", 022, 0644}}) {
        SCOPED_TRACE(c.name);
        // Each case starts without the folder, so in the first two SaveSetting must create both it
        // and the one inside.
        std::filesystem::remove_all(folder);
        const std::filesystem::path path = folder / "zorvex" / "settings.ini";
        if (c.earlier) {
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream is closed at the end of this statement. The mode is then set
            // explicitly, because the umask still in force from the case before would otherwise
            // shape it.
            std::ofstream(path) << "mail_password = secret\n";
            ::chmod(path.c_str(), c.earlier);
        }
        ::umask(c.umask);
        ASSERT_TRUE(drawtool::SaveSetting(path.string(), "line_mode", "1"));
        EXPECT_EQ(modeOf(path), 0600u);
        // Beside it only the empty lock that two programs saving at once share, also the player's alone.
        EXPECT_EQ(filesIn(path.parent_path()), (std::vector<std::string>{".settings.ini.lock", "settings.ini"}));
        const std::filesystem::path lock = path.parent_path() / ".settings.ini.lock";
        EXPECT_EQ(modeOf(lock), 0600u);
        EXPECT_EQ(std::filesystem::file_size(lock), 0u);
    }
    ::umask(saved);
    std::filesystem::remove_all(folder);
}

// The file size limit cuts the save short (设置→直线模式 with a password in the file): the
// failure is said, the file stays as it was and no copy of it lies beside it.
TEST_F(WindowTest, ASaveCutShortKeepsTheSettingsAndLeavesNoCopy) {
    const std::filesystem::path path = folder / "settings.ini";
    // These lines take 19, 23 and 14 bytes, 56 in all, and turning the 0 into 1 keeps that length.
    // A limit of 40 therefore stops the save inside the password line.
    const std::string earlier = "mail_user = player\nmail_password = secret\nline_mode = 0\n";
    std::ofstream(path) << earlier;
    ::chmod(path.c_str(), 0600);
    {
        // The limit is scoped to the save alone, so it does not reach the checks below.
        FileSizeLimit limit(40);
        widget<QAction>("LineModeItem")->trigger();
    }
    EXPECT_TRUE(widget<QPlainTextEdit>("Memo1")->toPlainText().startsWith(QStringLiteral("设置文件无法写入：")))
        << widget<QPlainTextEdit>("Memo1")->toPlainText().toStdString();
    EXPECT_EQ(fileText(path), earlier);
    EXPECT_EQ(modeOf(path), 0600u);
    // Searching backwards from position 0 can match only at the start of the name. The trailing
    // dot lets settings.ini itself pass, and the lock passes because its name begins with a dot.
    for (const std::string& name : filesIn(folder)) EXPECT_EQ(name.rfind("settings.ini.", 0), std::string::npos) << name;
}

// Runs with a picture of exactly two strokes, so a pause after the first leaves one to draw, and
// the count of button presses tells how far the drawing got.
class PauseHotKeyTest : public HotKeyWindowTest {
protected:
    void SetUp() override {
        HotKeyWindowTest::SetUp();
        // Two dots: two strokes.
        common::writeBmpFile("timu.bmp", grid(6, 3, common::kWhite, common::kBlack, [](int x, int y) {
            // Two white columns lie between the dots at x = 1 and x = 4, so they cannot join into
            // one stroke.
            return y == 1 && (x == 1 || x == 4);
        }));
        form->Button4Click();
    }

    // Presses F3 once, after the first stroke, as the player would.
    void pauseAfterTheFirstStroke() {
        // WMHotKey returns only when the drawing is over, so the key has to be pressed from inside
        // it, through this hook. The flag is set before the press, which keeps any later call of
        // the hook from pressing F3 again and resuming the drawing.
        platform::setPendingEventsHook([this] {
            if (paused_ || form->state.strokeCount == 0) return;
            paused_ = true;
            EXPECT_TRUE(platform::memory::pressHotKey(0, kVkF3));
            EXPECT_EQ(form->state.pauseRequested, 1) << "F3 acts at once, not through the window's queue";
        });
    }

    bool paused_ = false;
};

// The press is delivered but must leave no request behind, or the next drawing would stop at a
// pause. Two presses of the button, one for each dot, show that it did not.
TEST_F(PauseHotKeyTest, F3WhileIdleDoesNothing) {
    EXPECT_TRUE(platform::memory::pressHotKey(0, kVkF3));
    EXPECT_EQ(form->state.pauseRequested, 0);
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    EXPECT_EQ(platform::memory::inputCounts().presses, 2u) << "the next drawing runs through";
}

TEST_F(PauseHotKeyTest, F3PausesAndF3AgainResumesWhileTheWindowStaysUsable) {
    pauseAfterTheFirstStroke();
    QString whilePaused;
    std::size_t pressesWhilePaused = 0;
    // Armed before the drawing starts, because WMHotKey blocks until it ends. The timer can fire
    // only if the paused drawing keeps handling events, and its F3 is what lets the call return.
    QTimer::singleShot(50, form.get(), [&] {
        whilePaused = widget<drawtool::TStatusBar>("StatusBar1")->panelText(1);
        pressesWhilePaused = platform::memory::inputCounts().presses;
        platform::memory::pressHotKey(0, kVkF3);
    });
    form->WMHotKey(0, hotKeyLParam(0, 0x73));

    EXPECT_TRUE(paused_);
    EXPECT_EQ(whilePaused, QStringLiteral("已暂停 1/2笔 F3继续"));
    EXPECT_EQ(pressesWhilePaused, 1u);
    EXPECT_EQ(platform::memory::inputCounts().presses, 2u);
    EXPECT_EQ(logLines().last(), QStringLiteral("图画已经画完，共用2笔"));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("已画2/2笔"));
    EXPECT_EQ(form->state.pauseRequested, 0);
}

TEST_F(PauseHotKeyTest, F2WhilePausedEndsTheDrawing) {
    pauseAfterTheFirstStroke();
    QTimer::singleShot(50, form.get(), [] { platform::memory::pressHotKey(0, 0x71); });
    form->WMHotKey(0, hotKeyLParam(0, 0x73));

    EXPECT_EQ(platform::memory::inputCounts().presses, 1u);
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    // The final line counts the strokes drawn, 1, not the 2 planned, and the pause itself adds
    // nothing to the log.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("开始画第1笔"), QStringLiteral("图画已经画完，共用1笔")}));
    EXPECT_FALSE(form->drawingRuns());
}

TEST_F(PauseHotKeyTest, LineModeFromTheMenuDrawsWithTheFramesOfTheSetting) {
    // This replaces the window that SetUp prepared, so the field and the picture have to be set up
    // again on the new one.
    makeForm("frame_time = 8\n");
    widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
    form->Button4Click();
    widget<QAction>("LineModeItem")->trigger();
    // A ring: strokes of several positions, with a frame between the second and the third.
    common::writeBmpFile("timu.bmp", grid(24, 24, common::kWhite, common::kBlack, [](int x, int y) {
        // Black where the distance from (12, 12) rounds to 9: (21, 12) is at 9 and is drawn, (20,
        // 12) is at 8 and stays white. The result is a thin closed ring.
        return std::abs(std::hypot(x - 12, y - 12) - 9) < 0.5;
    }));
    form->Button4Click();
    platform::memory::placeCursor({300, 200});
    // Earlier input is cleared so that the first wait found below belongs to this drawing.
    platform::memory::clearRecordedInput();
    form->WMHotKey(0, hotKeyLParam(0, 0x73));
    using platform::memory::InputEvent;
    const auto& events = platform::memory::recordedInput();
    const auto wait = std::find_if(events.begin(), events.end(),
                                   [](const InputEvent& e) { return e.kind == InputEvent::Kind::Wait; });
    // Has to stop the test here, since the lines below dereference the iterator.
    ASSERT_NE(wait, events.end());
    // The bound is 8 + 4 = 12 ms. At the default frame of 16 the same sum would allow 24, so a
    // wait near that length would show that the setting was ignored.
    EXPECT_LE(wait->milliseconds, 12) << "a frame of 8 ms and a half, less what the move took";
    EXPECT_GE(wait->milliseconds, 1);
}

}  // namespace
}  // namespace windowtest
