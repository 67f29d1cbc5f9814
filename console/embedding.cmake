# How the console finds the drawing tool and places itself inside it (no window of its own).
add_library(console_embedding STATIC ${CMAKE_CURRENT_LIST_DIR}/embedding/embedding.cpp)
target_include_directories(console_embedding PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(console_embedding PUBLIC platform)
