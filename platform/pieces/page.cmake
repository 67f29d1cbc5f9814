# The page control: downloads (libcurl), HTML5 parse (gumbo), picture decoders (libjpeg and libpng
# through common/, giflib, libwebp), the document objects and the render window per backend.
pkg_check_modules(PAGE_DEPS REQUIRED IMPORTED_TARGET libcurl gumbo libwebp)
find_package(GIF REQUIRED)
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/page/address_resolution.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/page_model.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/nesting_cap.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/page_charset.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/document_objects.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/picture_decoding.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/gif_decoding.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/webp_decoding.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/jpeg_bmp_decoding.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/page_fetch.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/page_loading.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/render_window.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/x11_render_window.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/memory_render_window.cpp
  ${CMAKE_SOURCE_DIR}/platform/page/page_control.cpp
)
target_link_libraries(platform PRIVATE PkgConfig::PAGE_DEPS GIF::GIF)
