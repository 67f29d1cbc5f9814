# The loopback HTTP server of the tests (tests/support/http_server.h). Unit tests link
# `http_test_server`; X11 tests have it through test_support.
find_package(ZLIB REQUIRED)
add_library(http_test_server STATIC ${CMAKE_CURRENT_LIST_DIR}/http_server.cpp)
target_include_directories(http_test_server PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(http_test_server PUBLIC Threads::Threads PRIVATE ZLIB::ZLIB)
target_link_libraries(test_support PUBLIC http_test_server)
