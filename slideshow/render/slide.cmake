# Sources of the slide drawing (picture loading, pan-and-zoom, template slot, captions, added
# pictures, filters and the baked slide picture), included by this folder's CMakeLists.txt.
# slideshow_render links slideshow_decoration for the decoration strings.
list(APPEND RENDER_SLIDE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/slide/added_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/captions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/draw_problem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/pan_zoom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/picture_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/picture_ops.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/problem_relay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/slide_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/template_slot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/stored_colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slide/stored_orientation.cpp
)
# The background-video frame needs the media engine's decoder.
if(TARGET platform_media)
    list(APPEND RENDER_SLIDE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/slide/video_background.cpp)
    list(APPEND RENDER_SLIDE_LIBS platform_media)
    list(APPEND RENDER_SLIDE_LIBS slideshow_storyboard) # pictures read upright
endif()
