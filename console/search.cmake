# The picture search's pieces without a window: the results page's address and the run-time
# binding of Vendra.so.
add_library(console_search STATIC
  ${CMAKE_CURRENT_LIST_DIR}/search/search_address.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search/picture_search_library.cpp
)
target_include_directories(console_search PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(console_search PUBLIC common PRIVATE ${CMAKE_DL_LIBS})
