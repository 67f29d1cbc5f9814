# fuzz_bmp: the BMP reader (and the writer on what it reads).
add_executable(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/bmp_fuzz.cpp)
target_link_libraries(fuzz_bmp PRIVATE common)
target_link_options(fuzz_bmp PRIVATE -fsanitize=fuzzer)
