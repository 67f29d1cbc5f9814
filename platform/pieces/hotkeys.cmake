# Global atoms and hotkeys (root-window key grabs on X11, a table in memory).
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/hotkeys.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_hotkeys.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_hotkeys.cpp
  ${CMAKE_SOURCE_DIR}/platform/src/toolkit_windows.cpp
)
