#pragma once
// The embedding contract with the drawing tool: the console finds the drawing tool's main
// window (class TForm1), remembers its process, becomes a child of it and sits at (0, 300) of
// its client area, keeping its own size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace console {

// -1 as a 32-bit handle: no window.
inline constexpr platform::WindowHandle kNoWindow = 0xFFFFFFFFu;

// The first top-level window of that class, in the desktop's order; kNoWindow when none.
platform::WindowHandle FindTopLevelWindow(std::string_view className);

// The process that owns the window; -1 when unknown (also for kNoWindow or a vanished window).
std::int32_t ProcessIdOfWindow(platform::WindowHandle window);

// The drawing tool the console joins: the first TForm1 window, in the desktop's order, whose
// process runs the drawing tool program of the console's own folder (drawingToolProgram).
// Another program's TForm1 window is passed over; kNoWindow when none is ours.
platform::WindowHandle FindDrawingToolWindow(const std::string& drawingToolProgram);

// The desktop's icon view as a parent: the first child of the desktop window, else that window
// itself; 0 when no desktop program runs.
platform::WindowHandle DesktopIconView();

// Makes child a child of parent; parent kNoWindow means the desktop's icon view, and without one
// the child stays a top-level window.
void EmbedIntoWindow(platform::WindowHandle child, platform::WindowHandle parent);

// Moves the window; each value not given is kept from the window's rectangle.
void MoveWindowKeepSize(platform::WindowHandle window, std::optional<int> x, std::optional<int> y,
                        std::optional<int> width, std::optional<int> height);

// The drawing tool program beside the running program ("zorvex" in its folder).
std::string drawingToolBesideUs();

}  // namespace console
