# Sources of the vector half of the drawing layer (paths, text as paths, canvas with
# transforms, clips, gradients and pens, colour matrices), included by this folder's
# CMakeLists.txt.
list(APPEND DRAW_VECTOR_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/colour_matrix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vector_canvas.cpp
)
