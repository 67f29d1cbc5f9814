# The stroke tracer: the scan, the walk, 秒画, the line and the circle.
target_sources(drawtool_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tracer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ellipse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/str_to_int.cpp
)
