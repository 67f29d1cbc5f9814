# The nine address calls of one picture search through Vendra.so, beside the same nine reads
# done by a plain gumbo walk, on a page of 1,000 img elements.
find_package(benchmark REQUIRED)
pkg_check_modules(PICSEARCH_BENCH_GUMBO REQUIRED IMPORTED_TARGET gumbo)
add_executable(picsearch_bench ${CMAKE_CURRENT_LIST_DIR}/picsearch_bench.cpp)
target_link_libraries(picsearch_bench PRIVATE platform platform_internals picsearch_fakes http_test_server
  PkgConfig::PICSEARCH_BENCH_GUMBO benchmark::benchmark)
add_dependencies(picsearch_bench Vendra)
