# Luminance, BMP and JPEG files, code page 936 texts.
target_sources(common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/luminance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text936.cpp)
find_package(JPEG REQUIRED)
target_link_libraries(common PUBLIC JPEG::JPEG)
