// 彩色画图 and 标记调色板… in the main window on the memory desktop: Shift+F4 draws the picture in
// the marked palette at the pointer (a swatch click first, the preview showing the reduction),
// says what is missing instead, and a marked palette is outlined, numbered and kept.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <fstream>
#include <sstream>

#include "common/bmp.h"
#include "drawtool/colour/palette.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/texts.h"
#include "platform/hotkeys.h"
#include "platform/memory/memory_input.h"
#include "tests/drawtool/window/window_fixture.h"

namespace windowtest {
namespace {

using platform::hotKeyLParam;
using platform::memory::InputEvent;

constexpr common::Colour kRed = 0x0000FF, kBlue = 0xFF0000;
const std::uint32_t kShiftF4 = hotKeyLParam(4, 0x73);

class ColourCommandTest : public HotKeyWindowTest {
protected:
    // A window whose settings hold a palette of red, blue and black at (900, 50) on.
    void withPalette() {
        makeForm("palette = 900,50,FF0000;920,50,0000FF;940,50,000000\nbrush_width = 3\n");
        widget<QLineEdit>("Edit3")->setText(QStringLiteral("0"));
        platform::memory::placeCursor({300, 200});
        platform::memory::clearRecordedInput();
    }
    // A 12 x 8 picture: red on the left, blue on the right, nothing dark.
    void loadTwoColourPicture() {
        common::writeBmpFile("timu.bmp", grid(12, 8, kRed, kBlue, [](int x, int) { return x >= 6; }));
        widget<QSlider>("TrackBar1")->setValue(0);
        form->Button4Click();
    }
    std::vector<platform::Point> pressesAt() const {
        std::vector<platform::Point> at;
        for (const InputEvent& e : platform::memory::recordedInput())
            if (e.kind == InputEvent::Kind::Press) at.push_back(e.point);
        return at;
    }
};

TEST_F(ColourCommandTest, ShiftF4DrawsEachColourAfterAClickOnItsSwatch) {
    withPalette();
    loadTwoColourPicture();
    form->WMHotKey(0, kShiftF4);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(form->state.startPoint, (platform::Point{300, 200}));
    const auto presses = pressesAt();
    ASSERT_GE(presses.size(), 4u);
    // Both colours fill as much: red's swatch first (the first in the palette), blue's later.
    EXPECT_EQ(presses.front(), (platform::Point{900, 50}));
    const auto blue = std::find(presses.begin(), presses.end(), platform::Point{920, 50});
    ASSERT_NE(blue, presses.end());
    for (auto p = presses.begin() + 1; p != presses.end(); ++p) {
        if (p == blue) continue;
        EXPECT_TRUE(p->x >= 300 && p->x < 312 && p->y >= 200 && p->y < 208) << p->x << "," << p->y;
        EXPECT_EQ(p < blue, p->x < 306) << "red strokes before blue's swatch, blue ones after";
    }
    EXPECT_FALSE(platform::memory::leftButtonHeld());
    EXPECT_FALSE(form->drawingRuns());
    // The preview shows the picture in the palette's colours.
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture().pixel(2, 2), kRed);
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture().pixel(9, 2), kBlue);
    EXPECT_TRUE(logLines().contains(QStringLiteral("换色：色块1")));
    EXPECT_TRUE(logLines().back().startsWith(QStringLiteral("彩色图画已经画完")));
    EXPECT_TRUE(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1).startsWith(QStringLiteral("已画")));
}

TEST_F(ColourCommandTest, WhatIsMissingIsSaidAndNothingIsDrawn) {
    struct Case {
        const char* name;
        bool palette, picture;
        QString status;
    };
    const Case cases[] = {
        {"no picture", true, false, drawtool::texts::kNoPictureStatus},
        {"no palette", false, true, QStringLiteral("未标记调色板：请先 设置 → 标记调色板…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.palette) {
            withPalette();
        } else {
            makeForm();
            platform::memory::clearRecordedInput();
        }
        if (c.picture) loadTwoColourPicture();
        form->WMHotKey(0, kShiftF4);
        EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), c.status);
        EXPECT_TRUE(pressesAt().empty());
    }
}

TEST_F(ColourCommandTest, TheMenuItemDrawsAtTheLastF4Point) {
    withPalette();
    loadTwoColourPicture();
    form->state.startPoint = {400, 300};
    form->ColourDrawItemClick();
    const auto presses = pressesAt();
    ASSERT_GE(presses.size(), 2u);
    EXPECT_EQ(presses[1].x / 100 * 100, 400);
    EXPECT_EQ(presses[1].y / 100 * 100, 300);
}

// A palette sheet of 2 rows of 8 cells, 10 px with 4 px gaps, on grey.
common::Picture paletteSheet(int columns) {
    common::Picture sheet(4 + columns * 14, 32);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, 0xC0C0C0);
    for (int i = 0; i < 2 * columns; ++i)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                sheet.setPixel(4 + (i % columns) * 14 + x, 4 + (i / columns) * 14 + y,
                               static_cast<common::Colour>((i * 16) | ((255 - i * 16) << 8)));
    return sheet;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void letTimersRun(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(ColourCommandTest, AMarkedPaletteIsOutlinedNumberedAndKept) {
    const common::Picture sheet = paletteSheet(8);
    form->TakeMarkedPalette(sheet, {100, 700});
    letTimersRun(300);
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1), QStringLiteral("已标记调色板：16个色块"));
    // Kept relative to the window under it (none on this desktop: the screen), centres and colours.
    const std::string text = fileText(folder / "settings.ini");
    EXPECT_NE(text.find("palette = 108,708,00FF00;122,708,10EF00;"), std::string::npos) << text;
    // Outlined in the preview: the cell's edge is drawn over.
    EXPECT_EQ(widget<drawtool::PictureView>("image1")->picture().width(), sheet.width());
    EXPECT_NE(widget<drawtool::PictureView>("image1")->picture().pixel(4, 4), sheet.pixel(4, 4));
    // Shift+F4 now draws with it.
    loadTwoColourPicture();
    form->WMHotKey(0, kShiftF4);
    EXPECT_FALSE(pressesAt().empty());
}

TEST_F(ColourCommandTest, ARectangleWithoutAPaletteSaysSoAndKeepsNothing) {
    form->TakeMarkedPalette(paletteSheet(3), {100, 700});
    letTimersRun(300);
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1),
              QStringLiteral("找到6个色块，调色板应有8到64个（请框住整个调色板）"));
    EXPECT_EQ(fileText(folder / "settings.ini").find("palette"), std::string::npos);
}

// 标记画笔大小: the widest round mark among the game's brush buttons becomes brush_width.
TEST_F(ColourCommandTest, TheWidestMarkedBrushIsKept) {
    common::Picture buttons(120, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) buttons.setPixel(x, y, 0xF0F0F0);
    int left = 10;
    for (int size : {4, 8, 12}) {
        for (int y = 0; y < 40; ++y)
            for (int x = left; x < left + 30; ++x)
                if ((x + 0.5 - (left + 15)) * (x + 0.5 - (left + 15)) + (y + 0.5 - 20) * (y + 0.5 - 20) <= size * size / 4.0)
                    buttons.setPixel(x, y, 0);
        left += 36;
    }
    form->TakeMarkedBrushes(buttons);
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1),
              QStringLiteral("已标记画笔：最粗12像素，彩色画图用它填色"));
    EXPECT_NE(fileText(folder / "settings.ini").find("brush_width = 12"), std::string::npos);
    form->TakeMarkedBrushes(common::Picture(50, 20));
    EXPECT_EQ(widget<drawtool::TStatusBar>("StatusBar1")->panelText(1),
              QStringLiteral("标记画笔大小：框中没有找到画笔（圆点）"));
}

}  // namespace
}  // namespace windowtest
