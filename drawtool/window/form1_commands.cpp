// The commands of the main window's menu, buttons, slider and question field.
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "common/bmp.h"
#include "common/error.h"
#include "common/program_seams.h"
#include "common/regular_file.h"
#include "common/replace_file.h"
#include "common/work_folder.h"
#include "drawtool/state/drawing_options.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/window/dialogs.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/form2.h"
#include "drawtool/window/notes_window.h"
#include "drawtool/window/open_filter.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/question_picture.h"
#include "drawtool/window/texts.h"
#include "platform/processes.h"
#include "platform/window_manager.h"
#include "platform/windows.h"

namespace drawtool {
namespace {

// timu.bmp is replaced whole, as the console does: a write that fails (a full disk, a file size
// limit) leaves the earlier picture as it was, and the command ends in the error box.
void saveQuestionPicture(const common::Picture& picture) {
    const std::string path = texts::kQuestionFile.toStdString();
    // The working folder is then where the tool was started: not the player's to fill.
    if (const std::string problem = common::workFolderProblem(); !problem.empty())
        throw common::Error("Cannot write file \"" + path + "\": " + problem);
    if (common::replaceFile(path, common::writeBmp(picture), common::FileAccess::Shared)) return;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw common::Error("Cannot create file \"" + path + "\"");
    throw common::Error("Cannot write file \"" + path + "\"");
}

}  // namespace

void TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        dialogs().showError(this, QString::fromUtf8(error.what()));
    }
}

void TForm1::setStatus(const QString& text) { StatusBar1->setPanelText(1, text); }

void TForm1::setCaption(const QString& text) {
    setWindowTitle(text);
    // Straight to the desktop too: the toolkit skips a title it believes is already set, while
    // the console may have changed the title meanwhile.
    platform::setWindowTitle(handle_, text.toStdString());
}

void TForm1::setTopmost(bool topmost) {
    // On the existing native window: the toolkit would make a new one for a changed flag, and
    // with it lose the handle that the console, the title channel and the hotkeys hold.
    platform::setWindowTopmost(handle_, topmost);
    // The toolkit's own record follows, leaving the native window alone.
    overrideWindowFlags(topmost ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
}

void TForm1::loadPrepareAndShow(common::Picture& picture) {
    LoadPicture(state, picture);
    PreparePicture(state, picture);
    image1->setPicture(picture);
}

bool TForm1::openAddress(std::string_view hostKey, const std::function<std::optional<std::string>(std::string_view)>& address,
                         const QString& what) {
    std::optional<std::string> host = settings_.value(hostKey);
    if (!host) {
        // No host configured: the feature is off.
        setStatus(QStringLiteral("未设置：") + what);
        return false;
    }
    // A host with more in it than a host (blanks, quotes, a query, another scheme) opens nothing.
    const std::optional<std::string> made = address(*host);
    if (!made) {
        setStatus(QStringLiteral("设置无效：") + what + QStringLiteral("（") + QString::fromUtf8(hostKey.data(), hostKey.size()) +
                  QStringLiteral("）"));
        return false;
    }
    platform::openWithDesktopHandler(*made);
    return true;
}

void TForm1::ChoosePicture() {
    std::optional<QString> chosen = dialogs().chooseOpenFile(this, qtFilter(texts::kOpenFilter),
                                                             qtFilterEntries(texts::kOpenFilter).value(0),
                                                             dlgOpen1FileName);
    if (chosen) dlgOpen1FileName = *chosen;
    // Cancelling keeps the dialog's last confirmed choice.
    state.picturePath = dlgOpen1FileName.toStdString();
}

void TForm1::N3Click() {
    runCommand([&] {
        setStatus(QStringLiteral("打开：图片文件"));
        ChoosePicture();
        common::Picture picture;
        loadPrepareAndShow(picture);
    });
}

void TForm1::N18Click() {
    runCommand([&] {
        // One console per window: the one this window holds comes forward with it.
        if (heldConsole() != 0) {
            comeForward();
            setStatus(texts::kConsoleRunsStatus);
            return;
        }
        // A console started a moment ago joins the window within seconds: none more meanwhile.
        constexpr auto kConsoleJoinTime = std::chrono::seconds(20);
        const auto now = std::chrono::steady_clock::now();
        if (consoleStarting_ && now - consoleStartedAt_ < kConsoleJoinTime) {
            setStatus(texts::kConsoleStartingStatus);
            return;
        }
        consoleStarting_ = platform::startProgram("Pictaro");
        consoleStartedAt_ = now;
    });
}

void TForm1::Button5Click() { N18Click(); }

void TForm1::N15Click() {
    runCommand([&] {
        openAddress(common::Settings::kGameHost, common::gamePageAddress, QStringLiteral("网页画猜地址"));
    });
}

void TForm1::N5Click() {
    // A drawing under way ends at its next scan position (as after F2), then the program.
    if (drawing_) state.cancelRequested = 1;
    QApplication::quit();
}

void TForm1::N7Click() {
    runCommand([&] {
        setStatus(QStringLiteral("开启：窗口置顶"));
        setTopmost(true);
    });
}

void TForm1::N8Click() {
    runCommand([&] {
        setStatus(QStringLiteral("关闭：窗口置顶"));
        setTopmost(false);
    });
}

void TForm1::LineModeItemClick(bool checked) {
    state.lineMode = checked;
    setStatus(checked ? QStringLiteral("开启：直线模式") : QStringLiteral("关闭：直线模式"));
    saveOption(kLineModeKey, checked);
}

void TForm1::FailsafeItemClick(bool checked) {
    state.failsafe = checked;
    setStatus(checked ? QStringLiteral("开启：鼠标移动即停止") : QStringLiteral("关闭：鼠标移动即停止"));
    saveOption(kFailsafeKey, checked);
}

void TForm1::saveOption(std::string_view key, bool on) {
    if (!SaveSetting(settingsPath_, key, on ? "1" : "0"))
        state.appendLog("设置文件无法写入：" + (settingsPath_.empty() ? std::string("（无配置目录）") : settingsPath_));
}

void TForm1::F41Click() { setStatus(QStringLiteral("按F4后开始绘图")); }

void TForm1::F21Click() { setStatus(QStringLiteral("按F2后取消绘图")); }

void TForm1::N12Click() {
    runCommand([&] {
        if (Edit2->text().isEmpty()) {
            dialogs().showMessage(this, QStringLiteral("题目不能为空"), QStringLiteral("提示："));
            return;
        }
        // The word as the query's ie=utf-8 says, percent-encoded: "C#" or "R&B" stay one word.
        const std::string word = Edit2->text().toStdString();
        const auto address = [&](std::string_view host) { return common::searchAddress(host, word); };
        if (openAddress(common::Settings::kSearchHost, address, QStringLiteral("搜图网址")))
            setStatus(QStringLiteral("执行：网络搜图"));
    });
}

void TForm1::N11Click() {
    runCommand([&] {
        setStatus(QStringLiteral("执行：屏幕截图"));
        CreateOverlay()->Timer1->start();
    });
}

void TForm1::N10Click() {
    setStatus(QStringLiteral("显示：热键菜单"));
    dialogs().showMessage(this, texts::hotkeyHelp(hotkeys_), QStringLiteral("快捷键介绍："));
}

void TForm1::N14Click() {
    setStatus(QStringLiteral("显示：关于"));
    dialogs().showMessage(this, texts::about(), QStringLiteral("关于："));
}

void TForm1::N17Click() {
    // The handler answers later (a text editor may stay open until the player closes it): the
    // notes come up in our own window only once it is known that nothing else showed them.
    QPointer<TForm1> self(this);
    runCommand([self] {
        platform::openWithDesktopHandler(texts::kNotesFile.toStdString(), [self](bool opened) {
            if (self && !opened) self->ShowNotesInOwnWindow();
        });
    });
}

void TForm1::ShowNotesInOwnWindow() {
    // The notes in the work folder may be anything the player put there: a FIFO or a device is
    // missing notes, not a wait.
    const common::RegularFileRead file = common::readRegularFile(texts::kNotesFile.toStdString(), common::kMaxTextFileBytes);
    if (!file.ok()) {
        setStatus(texts::kNotesMissingStatus);
        return;
    }
    const QString text = QString::fromUtf8(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    if (!NotesWindow1) NotesWindow1 = new NotesWindow(texts::kNotesTitle, text, this);
    NotesWindow1->show();
    NotesWindow1->raise();
    NotesWindow1->activateWindow();
    setStatus(texts::kNotesShownStatus);
}

void TForm1::TrackBar1Change() {
    state.threshold = TrackBar1->value();
    runCommand([&] {
        common::Picture picture;
        loadPrepareAndShow(picture);
    });
}

void TForm1::Button1Click() {
    runCommand([&] {
        saveQuestionPicture(image1->picture());
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button4Click() {
    runCommand([&] {
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button2Click() {
    runCommand([&] {
        if (Edit2->text().isEmpty()) {
            dialogs().showMessage(this, QStringLiteral("请先输入题目！~"), QApplication::applicationName());
            return;
        }
        Edit1->setText(Edit2->text());
        // The field's inside, without its 2-pixel sunken border on each side.
        common::Picture word = renderQuestionWord(Edit1->text(), Edit1->font(), Edit1->width() - 4, Edit1->height() - 4);
        image1->setPicture(word);
        saveQuestionPicture(image1->picture());
        state.picturePath = texts::kQuestionFile.toStdString();
        common::Picture shown = image1->picture();
        loadPrepareAndShow(shown);
    });
}

void TForm1::Button3Click() {
    runCommand([&] { Edit2->setText(QString::fromStdString(platform::windowTitle(handle_))); });
}

void TForm1::Edit2KeyUp() {
    if (Edit2->text().isEmpty()) return;
    setCaption(texts::kQuestionPrefix + Edit2->text());
}

}  // namespace drawtool
