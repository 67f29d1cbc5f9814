# The clipboard facility: the portable calls, the CLIPBOARD selection and the memory store.
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/clipboard.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_clipboard.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_clipboard.cpp
)
