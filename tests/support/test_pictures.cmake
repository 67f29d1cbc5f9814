# Picture files made with the format libraries themselves (tests/support/test_pictures.h).
pkg_check_modules(TEST_PICTURE_DEPS REQUIRED IMPORTED_TARGET libpng libwebp zlib)
find_package(GIF REQUIRED)
find_package(JPEG REQUIRED)
add_library(test_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/test_pictures.cpp)
target_link_libraries(test_pictures PUBLIC common PRIVATE PkgConfig::TEST_PICTURE_DEPS GIF::GIF JPEG::JPEG)
target_include_directories(test_pictures PUBLIC ${CMAKE_SOURCE_DIR})
