# The walk over the desktop's windows under openbox beside the same walk with no window manager.
add_executable(window_walk_bench ${CMAKE_CURRENT_LIST_DIR}/window_walk_bench.cpp)
target_link_libraries(window_walk_bench PRIVATE vendra_reader test_support)
