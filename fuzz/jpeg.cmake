# fuzz_jpeg: JPEG decoding through libjpeg with the jumping error manager.
add_executable(fuzz_jpeg ${CMAKE_CURRENT_LIST_DIR}/jpeg_fuzz.cpp)
target_link_libraries(fuzz_jpeg PRIVATE common)
target_link_options(fuzz_jpeg PRIVATE -fsanitize=fuzzer)
