#pragma once
// Where the programs meet. zorvex (the drawing tool), Pictaro (the console) and Vendra.so (the
// picture search the console loads) call nothing of each other's across a program: they find
// each other's windows by class, pass the question word in a window title, the picture through
// the clipboard and a file. Every name another program relies on is here, once; a turn across
// them is drawn in docs/architecture.md ("A turn across the seams").
//
// Also part of the contract, declared where their code is:
// - the search address both programs build for a word: common/web_address.h (included below);
// - Vendra.so's exports, bound by their code page 936 names: console/search/picture_search_library.h;
// - the screen-automation component's file, class and member numbers, which only the console
//   and the component use: console/plugin/component_names.h.
#include <string_view>

#include "common/web_address.h"

namespace common::seams {

// Window classes (WM_CLASS) the programs look for each other by.
// The drawing tool's main window: the console embeds itself in it and ends with it.
inline constexpr std::string_view kDrawingToolWindowClass = "TForm1";
// The console's window, a child of the drawing tool's: the drawing tool joins its client area
// under it, the question reading skips it when the player drops the plus sign on it.
inline constexpr std::string_view kConsoleWindowClass = "TPictaroConsole";
// The window that renders the results page (the page control's hidden render window), which the
// picture search walks for and asks for its document.
inline constexpr std::string_view kRenderWindowClass = "Internet Explorer_Server";
// The registered window message a render window answers with its document's token.
inline constexpr std::string_view kPageDocumentRequest = "WM_HTML_GETOBJECT";

// The titles the windows start with (UTF-8).
inline constexpr std::string_view kDrawingToolTitle = "Zorvex功能版V2.0【Tamlo修改】";
inline constexpr std::string_view kConsoleTitle = "你画我猜辅助Tamlo修改版";
// The title seam: the drawing tool shows its question word after this prefix; the console reads
// the word between the title's first full-width colon and the next, and writes a recognised
// word into the title as it is.
inline constexpr std::string_view kQuestionTitlePrefix = "本次题目是：";

// The file seam: the picture the console hands over, in the shared work folder
// (common/work_folder.h), replaced whole; the drawing tool reads it.
inline constexpr std::string_view kQuestionFile = "timu.bmp";

}  // namespace common::seams
