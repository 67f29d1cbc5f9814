#include "console/embedding/embedding.h"

#include <filesystem>

#include "common/program_seams.h"
#include "common/work_folder.h"
#include "platform/processes.h"
#include "platform/window_placement.h"
#include "platform/windows.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Two spellings of one file, or a link to it, still match through equivalent; differing paths that
// cannot be checked count as different.
bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    std::error_code error;
    bool same = fs::equivalent(a, b, error);
    return !error && same;
}

}  // namespace

platform::WindowHandle FindTopLevelWindow(std::string_view className) {
    platform::WindowHandle found = platform::findTopLevelWindow(className);
    return found ? found : kNoWindow;
}

std::int32_t ProcessIdOfWindow(platform::WindowHandle window) {
    if (window == kNoWindow) return -1;
    std::uint32_t id = platform::windowProcessId(window);
    // Id 0 stands for unknown and becomes -1, which FindDrawingToolWindow turns away with its
    // process > 0 test.
    return id ? static_cast<std::int32_t>(id) : -1;
}

platform::WindowHandle FindDrawingToolWindow(const std::string& drawingToolProgram) {
    for (platform::WindowHandle w = platform::findChildWindow(0, 0); w != 0; w = platform::findChildWindow(0, w)) {
        if (platform::windowClassName(w) != common::seams::kDrawingToolWindowClass) continue;
        std::int32_t process = ProcessIdOfWindow(w);
        if (process > 0 && sameFile(platform::processExecutable(static_cast<std::uint32_t>(process)), drawingToolProgram))
            return w;
    }
    return kNoWindow;
}

platform::WindowHandle DesktopIconView() {
    platform::WindowHandle desktop = platform::desktopWindow();
    if (desktop == 0) return 0;
    platform::WindowHandle first = platform::findChildWindow(desktop, 0);
    return first ? first : desktop;
}

void EmbedIntoWindow(platform::WindowHandle child, platform::WindowHandle parent) {
    if (parent == kNoWindow) parent = DesktopIconView();
    platform::setParentWindow(child, parent);
}

void MoveWindowKeepSize(platform::WindowHandle window, std::optional<int> x, std::optional<int> y,
                        std::optional<int> width, std::optional<int> height) {
    // When the rectangle cannot be read, the values not given come from a default Rect.
    const platform::Rect rect = platform::windowRect(window).value_or(platform::Rect{});
    platform::moveWindow(window, x.value_or(rect.left), y.value_or(rect.top), width.value_or(rect.width()),
                         height.value_or(rect.height()));
}

std::string drawingToolBesideUs() {
    // Without a known folder the path is empty; sameFile then matches nothing, so no window is
    // taken for the drawing tool.
    const std::optional<fs::path> folder = common::runningProgramFolderIfKnown();
    return folder ? (*folder / "zorvex").string() : std::string();
}

}  // namespace console
