// The drawing board: the chosen picture captured from the results page, fitted, zoomed and
// handed to the drawing tool as "timu.bmp".
#include "console/window/console_board.h"

#include <QPushButton>

#include "common/bmp.h"
#include "common/error.h"
#include "common/program_seams.h"
#include "common/replace_file.h"
#include "common/work_folder.h"
#include "console/board/board_pictures.h"
#include "console/window/console_search.h"
#include "console/window/console_window.h"
#include "console/window/control_names.h"
#include "console/window/drawing_board.h"
#include "pages/page_control.h"

namespace console {
namespace {

constexpr const char* kQuestionFile = common::seams::kQuestionFile.data();

// A chosen picture that the page could not give: the board stays blank, and the player is told
// to try another.
inline const QString kNothingCaptured = QStringLiteral("错误：这张图片取不到！~\r\n请点其他数字按钮换一张");

// With the reason when the work folder could not be entered at the start.
QString cannotWrite(const std::string& path) {
    const std::string problem = common::workFolderProblem();
    return QStringLiteral("错误：无法写入") + QString::fromStdString(path) + QStringLiteral("！~") +
           (problem.empty() ? QString() : QStringLiteral("\r\n") + QString::fromStdString(problem));
}

// The largest size a hidden control takes; the back board's pixels are kept only where they
// can reach the board.
constexpr std::int64_t kLargestControl = 16777215;

}  // namespace

BoardPanel::BoardPanel(ConsoleWindow& console) : console_(console) {
    画板1 = named(new DrawingBoard(&console), "画板1", 20, 0, 340, 250);
    画板1->picture().reset(340, 250);
    后画板2 = named(new DrawingBoard(&console), "后画板2", 344, 272, 16, 32);
    后画板2->hide();
    缩小按钮 = named(new QPushButton(QStringLiteral("缩小"), &console), "缩小按钮", 362, 208, 54, 21);
    放大按钮 = named(new QPushButton(QStringLiteral("放大"), &console), "放大按钮", 362, 229, 54, 21);
    connect(缩小按钮, &QPushButton::clicked, this, &BoardPanel::ZoomOutClick);
    connect(放大按钮, &QPushButton::clicked, this, &BoardPanel::ZoomInClick);
}

QWidget* BoardPanel::boardWidget() const { return 画板1; }

void BoardPanel::ShowChosenPicture() {
    // The capture waits for the clipboard with the window's events running: a number button or a
    // list pick made meanwhile is shown once this capture has ended, never inside it, so that
    // the last pick is the one on the board and in timu.bmp.
    if (capturing_) {
        pickedWhileCapturing_ = true;
        return;
    }
    struct Capturing {
        BoardPanel* board;
        ~Capturing() { board->capturing_ = false; }
    } capturing{this};
    capturing_ = true;
    do {
        pickedWhileCapturing_ = false;
        console_.hideMessage();
        const platform::WindowHandle browser = console_.search().pageControl().window();
        const std::string address = console_.search().selectedAddress();
        const picsearch::Bytes bytes = capture_.CapturePagePicture(browser, address);

        // The capture as captured (an empty capture: an empty file) in the working folder.
        // Never into the folder the console was started in, when the work folder could not be
        // entered: that folder is not the player's to fill.
        if (!common::workFolderProblem().empty())
            console_.showMessage(cannotWrite(kQuestionFile));
        else if (!common::replaceFile(kQuestionFile, bytes, common::FileAccess::Shared))
            console_.showMessage(cannotWrite(kQuestionFile));
        // The picture is read from the captured bytes themselves, so that a file that could not
        // be written never brings back an older picture.
        try {
            CurrentPicture = bytes.empty() ? common::Picture() : common::readBmp(bytes);
        } catch (const common::Error&) {
            CurrentPicture = common::Picture();
        }
        ZoomFactor = 1.0;
        if (CurrentPicture.empty()) console_.showMessage(kNothingCaptured);
        DrawIntoBoard(CurrentPicture);
    } while (pickedWhileCapturing_);
}

void BoardPanel::DrawIntoBoard(const common::Picture& picture) {
    common::Picture back;
    const BoardLayout layout = drawIntoBoard(画板1->picture(), back, picture, ZoomFactor);
    PictureOffsetX = layout.offsetX;
    PictureOffsetY = layout.offsetY;
    后画板2->resize(static_cast<int>(std::min(layout.width, kLargestControl)),
                    static_cast<int>(std::min(layout.height, kLargestControl)));
    后画板2->picture() = std::move(back);
    画板1->pictureChanged();

    const std::string path = console_.boardFolder() + "/" + kQuestionFile;
    if (!common::replaceFile(path, common::writeBmp(画板1->picture()), common::FileAccess::Shared)) console_.showMessage(cannotWrite(path));
}

void BoardPanel::ZoomOutClick() {
    ZoomFactor = ZoomFactor * 0.9;
    DrawIntoBoard(CurrentPicture);
}

void BoardPanel::ZoomInClick() {
    ZoomFactor = ZoomFactor * 1.1;
    DrawIntoBoard(CurrentPicture);
}

}  // namespace console
