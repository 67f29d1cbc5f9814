# The window tree facility and the window manager's states: the portable calls and both backends.
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/windows.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_windows.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_windows.cpp
  ${CMAKE_SOURCE_DIR}/platform/src/window_manager.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_window_manager.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_window_manager.cpp
)
