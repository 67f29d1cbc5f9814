# The primary screen's size and image (the root window on X11, a settable picture in memory).
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/screen.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_screen.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_screen.cpp
)
pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET xrandr)
target_link_libraries(platform PRIVATE PkgConfig::XRANDR)
