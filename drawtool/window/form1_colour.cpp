// Drawing in colour from the main window: 标记调色板… marks the game's palette on the frozen
// screen, 彩色画图 (menu and hotkey) draws the current picture in it at the start point.
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "drawtool/colour/colour_drawing.h"
#include "drawtool/colour/palette.h"
#include "drawtool/colour/swatch_finding.h"
#include "drawtool/preparation/preparation.h"
#include "drawtool/state/drawing_options.h"
#include "drawtool/window/form1.h"
#include "drawtool/window/form2.h"
#include "drawtool/window/picture_view.h"
#include "drawtool/window/texts.h"
#include "platform/qt/picture_image.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace drawtool {
namespace {

// The top-level window at a point of the screen, whose inside the palette is kept relative to.
platform::WindowHandle topLevelWindowAt(platform::Point p) {
    platform::WindowHandle window = platform::windowFromPoint(p.x, p.y);
    while (window != 0) {
        const platform::WindowHandle parent = platform::parentWindow(window);
        if (parent == 0) break;
        window = parent;
    }
    return window;
}

platform::Point insideOrigin(platform::WindowHandle window) {
    if (window == 0) return {0, 0};
    const std::optional<platform::Rect> inside = platform::windowInsideRect(window);
    return inside ? platform::Point{inside->left, inside->top} : platform::Point{0, 0};
}

// The region with each swatch outlined and numbered, as the player checks the marking.
common::Picture outlinedSwatches(const common::Picture& region, const std::vector<FoundSwatch>& swatches) {
    QImage image = platform::qt::toImage(region);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const ScreenRect& cell = swatches[i].cell;
        const QRect box(cell.left, cell.top, cell.width, cell.height);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box.adjusted(1, 1, -2, -2));
        const QString number = QString::number(i + 1);
        painter.setPen(Qt::white);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, number);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, number);
    }
    painter.end();
    return platform::qt::toPicture(image);
}

// How long the window under a marked palette is looked for once the frozen screen has gone.
constexpr int kWindowLookTries = 10;
constexpr int kWindowLookInterval = 50;

}  // namespace

void TForm1::PaletteItemClick() {
    runCommand([&] {
        setStatus(QStringLiteral("执行：标记调色板"));
        if (Form2) Form2->deleteLater();
        Form2 = new TForm2(
            [this](const common::Picture& region) {
                const QPoint corner(std::min(Form2->DragStart.x(), Form2->DragEnd.x()),
                                    std::min(Form2->DragStart.y(), Form2->DragEnd.y()));
                runCommand([&] { TakeMarkedPalette(region, {corner.x(), corner.y()}); });
            },
            [this](const QString& why) { state.appendLog(why.toStdString()); });
        Form2->Timer1->start();
    });
}

void TForm1::TakeMarkedPalette(const common::Picture& region, platform::Point topLeft) {
    const SwatchSearch found = FindSwatches(region);
    image1->resize(region.width(), region.height());
    image1->setPicture(outlinedSwatches(region, found.swatches));
    show();
    raise();
    if (!found.problem.empty()) {
        state.appendLog("标记调色板：" + found.problem);
        setStatus(QString::fromStdString(found.problem));
        return;
    }
    // The window under the palette is asked once the frozen screen has left the desktop: the
    // overlay's own window would be found while it is still there.
    const platform::WindowHandle overlay = Form2 ? Form2->handle() : 0;
    auto look = std::make_shared<std::function<void(int)>>();
    QPointer<TForm1> self(this);
    *look = [self, look, overlay, found, topLeft](int tries) {
        if (!self) return;
        const platform::Point centre{topLeft.x + found.swatches.front().centre.x,
                                     topLeft.y + found.swatches.front().centre.y};
        const platform::WindowHandle window = topLevelWindowAt(centre);
        if ((window == overlay && overlay != 0) && tries > 0) {
            QTimer::singleShot(kWindowLookInterval, self, [look, tries] { (*look)(tries - 1); });
            return;
        }
        const platform::Point origin = insideOrigin(window == overlay ? 0 : window);
        std::vector<Swatch> swatches;
        for (const FoundSwatch& s : found.swatches)
            swatches.push_back({{topLeft.x + s.centre.x - origin.x, topLeft.y + s.centre.y - origin.y}, s.colour});
        self->markedPalette_ = paletteText(swatches);
        self->saveSetting(kPaletteKey, self->markedPalette_);
        const std::string said = "已标记调色板：" + std::to_string(swatches.size()) + "个色块";
        self->state.appendLog(said);
        self->setStatus(QString::fromStdString(said));
        *look = nullptr;  // the last look lets go of itself
    };
    QTimer::singleShot(kWindowLookInterval, this, [look] { (*look)(kWindowLookTries); });
}

void TForm1::BrushItemClick() {
    runCommand([&] {
        setStatus(QStringLiteral("执行：标记画笔大小"));
        if (Form2) Form2->deleteLater();
        Form2 = new TForm2([this](const common::Picture& region) { runCommand([&] { TakeMarkedBrushes(region); }); },
                           [this](const QString& why) { state.appendLog(why.toStdString()); });
        Form2->Timer1->start();
    });
}

void TForm1::TakeMarkedBrushes(const common::Picture& region) {
    const std::optional<int> widest = FindWidestBrush(region);
    if (!widest || *widest > 64) {
        const std::string said = "标记画笔大小：框中没有找到画笔（圆点）";
        state.appendLog(said);
        setStatus(QString::fromStdString(said));
        return;
    }
    markedBrushWidth_ = *widest;
    saveSetting(kBrushWidthKey, std::to_string(*widest));
    const std::string said = "已标记画笔：最粗" + std::to_string(*widest) + "像素，彩色画图用它填色";
    state.appendLog(said);
    setStatus(QString::fromStdString(said));
}

void TForm1::ColourDrawItemClick() {
    runCommand([&] {
        if (!drawing_) DrawInColourAtStart();
    });
}

void TForm1::DrawInColourAtStart() {
    if (state.picturePath.empty()) {
        setStatus(texts::kNoPictureStatus);
        return;
    }
    ColourSettings colours = readColourSettings(settings_);
    if (!markedPalette_.empty())
        if (auto swatches = parsePaletteText(markedPalette_)) colours.swatches = std::move(*swatches);
    if (markedBrushWidth_ > 0) colours.brushWidth = markedBrushWidth_;
    if (colours.swatches.empty()) {
        setStatus(QStringLiteral("未标记调色板：请先 设置 → 标记调色板…"));
        return;
    }
    // An unmarked start point is (0, 0): nothing is drawn at the screen's corner.
    if (static_cast<std::int64_t>(state.startPoint.x) + state.startPoint.y <= 0) return;
    if (!startPointReachable()) return;
    const platform::Point origin = insideOrigin(topLevelWindowAt(state.startPoint));
    std::vector<platform::Point> swatchesOnScreen;
    for (const Swatch& s : colours.swatches) swatchesOnScreen.push_back({origin.x + s.centre.x, origin.y + s.centre.y});

    common::Picture picture;
    LoadPicture(state, picture);
    const ColourPlan plan = PlanColourDrawingAt(state, picture, colours, state.startPoint);
    // The preview shows what is drawn: the picture in the palette's colours.
    image1->setPicture(plan.preview);
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    DrawInColour(state, plan, swatchesOnScreen, state.startPoint);
}

}  // namespace drawtool
