# The user's settings file with environment overrides.
target_sources(common PRIVATE ${CMAKE_SOURCE_DIR}/common/settings.cpp)
