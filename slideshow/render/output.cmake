# Output side of the render library: profiles, the render parameter table, output modes,
# lyrics and logo settings (output/) and the output, format and program options dialogs
# (dialogs/). Included by slideshow/render/CMakeLists.txt.
set(_output_dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND RENDER_OUTPUT_SOURCES
    ${_output_dir}/output/profile_string.cpp
    ${_output_dir}/output/profile_scramble.cpp
    ${_output_dir}/output/profile_table.cpp
    ${_output_dir}/output/shipped_profiles.cpp
    ${_output_dir}/output/output_options.cpp
    ${_output_dir}/output/pic_pram.cpp
    ${_output_dir}/output/output_mode.cpp
    ${_output_dir}/output/lyrics_logo.cpp
    ${_output_dir}/output/encoder_output.cpp
)
file(GLOB _output_dialog_sources CONFIGURE_DEPENDS ${_output_dir}/dialogs/*.cpp)
list(APPEND RENDER_OUTPUT_SOURCES ${_output_dialog_sources})
list(APPEND RENDER_OUTPUT_LIBS platform_ini platform_media platform_files texts Qt6::Widgets)
if(TARGET platform_skin)
    list(APPEND RENDER_OUTPUT_LIBS platform_skin)
endif()
# The records and their totals; the storyboard folder must be part of the build.
if(TARGET slideshow_storyboard)
    list(APPEND RENDER_OUTPUT_LIBS slideshow_storyboard)
else()
    message(WARNING "slideshow/render output: slideshow/storyboard is not in the build")
endif()

# The scrambled profile list is made from its readable source; run this target after editing
# output/shipped_profiles.txt (test_profile_list checks that the two agree).
add_executable(make_profile_list ${_output_dir}/output/make_profile_list.cpp)
target_link_libraries(make_profile_list PRIVATE slideshow_render)
add_custom_target(fotavia_profile_list
    COMMAND make_profile_list ${_output_dir}/output/shipped_profiles.txt
            ${CMAKE_SOURCE_DIR}/resources/Fotavia.bvm
    DEPENDS ${_output_dir}/output/shipped_profiles.txt
    COMMENT "Writing resources/Fotavia.bvm")
