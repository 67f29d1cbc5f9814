# Another program on the clipboard, for the clipboard and capture tests.
find_package(X11 REQUIRED)
add_library(selection_peer STATIC ${CMAKE_CURRENT_LIST_DIR}/selection_peer.cpp)
target_include_directories(selection_peer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(selection_peer PUBLIC X11::X11 Threads::Threads)
