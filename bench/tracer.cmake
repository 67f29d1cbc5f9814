# The tracer's scan (Google Benchmark, on the memory desktop and on the real Qt + X11 path) and the
# real mouse's move rate beside xdotool.
find_package(benchmark REQUIRED)
find_package(X11 REQUIRED)
add_executable(tracer_scan_bench ${CMAKE_CURRENT_LIST_DIR}/tracer_scan_bench.cpp)
target_link_libraries(tracer_scan_bench PRIVATE drawtool_core platform_internals benchmark::benchmark)

add_executable(mouse_rate_bench ${CMAKE_CURRENT_LIST_DIR}/mouse_rate_bench.cpp)
target_link_libraries(mouse_rate_bench PRIVATE platform platform_internals test_support X11::X11)
add_dependencies(mouse_rate_bench canvas)

# The scan on the real path: Qt (xcb) and the X11 backend on a fresh Xvfb, with the tool's pump.
add_executable(scan_real_events_bench ${CMAKE_CURRENT_LIST_DIR}/scan_real_events_bench.cpp)
target_link_libraries(scan_real_events_bench PRIVATE drawtool_window test_support benchmark::benchmark)
