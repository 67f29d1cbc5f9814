#pragma once
// The screen-automation component as its callers name it: the library file beside the console
// and the class of its objects.
namespace plugin {

inline constexpr const char* kComponentFileName = "KEplugin.so";
inline constexpr const char* kScreenClassName = "Kest.Screen";

}  // namespace plugin
