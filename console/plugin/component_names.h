#pragma once
// The screen-automation component as its callers name it: the library file beside the console,
// the class of its objects and the numbers of their members. The component dispatches on these
// numbers and the console calls by them; component_screen.h says what each member does.
namespace plugin {

inline constexpr const char* kComponentFileName = "KEplugin.so";
inline constexpr const char* kScreenClassName = "Kest.Screen";

namespace member {
inline constexpr int kFailureReports = 59;  // integer mode (0: quietly)
inline constexpr int kDataFolder = 10;      // the folder of the dictionaries and pictures
inline constexpr int kLoadDictionary = 115; // dictionary number, file name
inline constexpr int kBindWindow = 169;     // window, display, mouse, keyboard modes, mode
inline constexpr int kReadText = 11;        // x1, y1, x2, y2, colours, similarity
inline constexpr int kFindPicture = 151;    // x1, y1, x2, y2, pictures, tolerance, similarity, direction
inline constexpr int kUnbindWindow = 39;
inline constexpr int kRelease = 1;
}  // namespace member

}  // namespace plugin
