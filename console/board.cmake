# The board's arithmetic and pictures (no window): fitting and zooming, the stretch, and the
# hand-off file written by replacing it whole.
add_library(console_board STATIC
  ${CMAKE_CURRENT_LIST_DIR}/board/board_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board/board_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board/replace_file.cpp
)
target_include_directories(console_board PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(console_board PUBLIC common)
