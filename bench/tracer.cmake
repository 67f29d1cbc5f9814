# The tracer's scan (Google Benchmark) and the real mouse's move rate beside xdotool.
find_package(benchmark REQUIRED)
find_package(X11 REQUIRED)
add_executable(tracer_scan_bench ${CMAKE_CURRENT_LIST_DIR}/tracer_scan_bench.cpp)
target_link_libraries(tracer_scan_bench PRIVATE drawtool_core platform_internals benchmark::benchmark)

add_executable(mouse_rate_bench ${CMAKE_CURRENT_LIST_DIR}/mouse_rate_bench.cpp)
target_link_libraries(mouse_rate_bench PRIVATE platform platform_internals test_support X11::X11)
add_dependencies(mouse_rate_bench canvas)
