# The drawing tool's windows (Form1, Form2) as a library the tests link, and the zorvex program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(drawtool_window STATIC
  ${CMAKE_SOURCE_DIR}/drawtool/window/dialogs.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/form1.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/form1.h
  ${CMAKE_SOURCE_DIR}/drawtool/window/form1_commands.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/form1_hotkeys.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/form2.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/form2.h
  ${CMAKE_SOURCE_DIR}/drawtool/window/not_pen.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/open_filter.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/picture_image.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/picture_view.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/picture_view.h
  ${CMAKE_SOURCE_DIR}/drawtool/window/platform_event_pump.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/platform_event_pump.h
  ${CMAKE_SOURCE_DIR}/drawtool/window/question_picture.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/texts.cpp
)
set_target_properties(drawtool_window PROPERTIES AUTOMOC ON)
target_link_libraries(drawtool_window PUBLIC drawtool_core platform common Qt6::Widgets)

add_executable(zorvex ${CMAKE_SOURCE_DIR}/drawtool/window/main.cpp)
target_link_libraries(zorvex PRIVATE drawtool_window)
