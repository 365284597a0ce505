# Sources of the region layer, included by this folder's CMakeLists.txt.
list(APPEND DRAW_REGION_SOURCES region.cpp)
