# Placing windows inside other programs' windows: rectangles, client areas, reparenting, the
# desktop's icon view and destruction watches.
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/window_placement.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_placement.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_placement.cpp
)
