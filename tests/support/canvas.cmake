# The canvas program of the X11 tests and benchmarks, and its driver for tests.
if(NOT ZORVEX_UNIT_ONLY)
  find_package(X11 REQUIRED)
  add_executable(canvas ${CMAKE_CURRENT_LIST_DIR}/canvas_main.cpp)
  target_include_directories(canvas PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(canvas PRIVATE common X11::X11)
endif()
target_sources(test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/canvas_client.cpp)
