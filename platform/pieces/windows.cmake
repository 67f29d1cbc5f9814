# The window tree facility: the portable calls and both backends.
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/windows.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_windows.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_windows.cpp
)
