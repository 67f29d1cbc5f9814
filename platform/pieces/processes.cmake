# Starting programs, opening with the desktop's handler, ending processes (no shell anywhere).
target_sources(platform PRIVATE
  ${CMAKE_SOURCE_DIR}/platform/src/processes.cpp
  ${CMAKE_SOURCE_DIR}/platform/x11/x11_processes.cpp
  ${CMAKE_SOURCE_DIR}/platform/memory/memory_processes.cpp
)
