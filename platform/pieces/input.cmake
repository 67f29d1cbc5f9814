# Synthetic mouse input (XTest on X11, a recorded mouse in memory) and the pending-events hook.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
target_sources(platform PRIVATE
  src/input.cpp
  src/pending_events.cpp
  x11/x11_input.cpp
  memory/memory_input.cpp
)
target_link_libraries(platform PRIVATE PkgConfig::XTST)
