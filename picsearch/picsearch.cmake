# Vendra.so: the page reader, the page test and the page picture capture behind twelve exports
# named in code page 936. page_capture is shared with the console.
add_library(page_capture STATIC ${CMAKE_CURRENT_LIST_DIR}/capture/page_capture.cpp)
target_link_libraries(page_capture PUBLIC platform common)

add_library(vendra_reader STATIC
  ${CMAKE_CURRENT_LIST_DIR}/page_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_test.cpp
)
target_link_libraries(vendra_reader PUBLIC page_capture platform common)

add_library(Vendra SHARED ${CMAKE_CURRENT_LIST_DIR}/exports.cpp)
target_link_libraries(Vendra PRIVATE vendra_reader)
set_target_properties(Vendra PROPERTIES
  OUTPUT_NAME Vendra PREFIX "" SUFFIX ".so"
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# Only the twelve exports leave the library.
target_link_options(Vendra PRIVATE -Wl,--exclude-libs,ALL)
