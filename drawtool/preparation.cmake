# Picture loading and preparation: threshold, hollow (镂空), thinning (细化).
target_sources(drawtool_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/preparation.cpp)
