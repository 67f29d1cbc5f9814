# fuzz_page: the page parse and the document walk; fuzz_page_pictures: the page's picture decoders.
add_executable(fuzz_page ${CMAKE_CURRENT_LIST_DIR}/page_fuzz.cpp)
target_link_libraries(fuzz_page PRIVATE platform platform_internals)
target_link_options(fuzz_page PRIVATE -fsanitize=fuzzer)
add_executable(fuzz_page_pictures ${CMAKE_CURRENT_LIST_DIR}/page_pictures_fuzz.cpp)
target_link_libraries(fuzz_page_pictures PRIVATE platform platform_internals)
target_link_options(fuzz_page_pictures PRIVATE -fsanitize=fuzzer)
