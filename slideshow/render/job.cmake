# The render job: the frame schedule and the frame source pipeline, the audio mixer, the
# encoder task built from the profile, the progress window and the after-done actions.
# Included by slideshow/render/CMakeLists.txt.
set(_job_dir ${CMAKE_CURRENT_LIST_DIR}/job)
list(APPEND RENDER_JOB_SOURCES
    ${_job_dir}/audio_mixer.cpp
    ${_job_dir}/frame_schedule.cpp
    ${_job_dir}/frame_composer.cpp
    ${_job_dir}/frame_source.cpp
    ${_job_dir}/render_job.cpp
    ${_job_dir}/progress_clock.cpp
    ${_job_dir}/render_run.cpp
    ${_job_dir}/after_done.cpp
    ${_job_dir}/progress_window.cpp
    ${_job_dir}/start_checks.cpp
    ${_job_dir}/render_controller.cpp
)
list(APPEND RENDER_JOB_LIBS platform_media platform_files platform_sys platform_skin
    platform_preview Qt6::Widgets)
