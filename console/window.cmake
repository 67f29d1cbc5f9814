# The console's windows as a library the tests link, and the Pictaro program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(console_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/window/console_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/console_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/console_state.h
  ${CMAKE_CURRENT_LIST_DIR}/window/console_timer.h
  ${CMAKE_CURRENT_LIST_DIR}/window/console_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/console_window.h
  ${CMAKE_CURRENT_LIST_DIR}/window/drawing_board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/drawing_board.h
  ${CMAKE_CURRENT_LIST_DIR}/window/pointer_images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/service_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window/service_window.h
  # The layer's events served from Qt's loop, as in the drawing tool.
  ${CMAKE_SOURCE_DIR}/drawtool/window/platform_event_pump.cpp
  ${CMAKE_SOURCE_DIR}/drawtool/window/platform_event_pump.h
)
set_target_properties(console_window PROPERTIES AUTOMOC ON)
target_include_directories(console_window PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(console_window PUBLIC console_board console_search console_embedding page_capture platform common Qt6::Widgets)

add_executable(Pictaro ${CMAKE_CURRENT_LIST_DIR}/window/main.cpp)
target_link_libraries(Pictaro PRIVATE console_window)
