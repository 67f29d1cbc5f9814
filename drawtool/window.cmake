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

# The release notes and short guide that "打开帮助说明" opens, beside the program.
set(zorvex_notes_file "更新说明.txt")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${zorvex_notes_file}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/drawtool/${zorvex_notes_file}
          ${CMAKE_BINARY_DIR}/bin/${zorvex_notes_file}
  DEPENDS ${CMAKE_SOURCE_DIR}/drawtool/${zorvex_notes_file})
add_custom_target(zorvex_notes DEPENDS ${CMAKE_BINARY_DIR}/bin/${zorvex_notes_file})
add_dependencies(zorvex zorvex_notes)
