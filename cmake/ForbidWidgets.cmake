# suite_forbid_widgets(target ...)
#
# Keeps engine targets free of the widget library: at the end of the configure step (when every
# target and link line exists) each named target's LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES
# are walked through every target they reach, and configuring fails when Qt6::Widgets, or one
# of our libraries that links it (platform_skin, platform_preview), is among them. The message
# names the chain of links that led there.
#
#   add_library(converter_queue STATIC ...)
#   suite_forbid_widgets(converter_queue)
#
# Call it in the folder that defines the target, any time after add_library/add_executable.

set(SUITE_WIDGET_LIBRARIES Qt6::Widgets Qt::Widgets platform_skin platform_preview)

function(suite_forbid_widgets)
    foreach(target IN LISTS ARGN)
        if(NOT TARGET ${target})
            message(FATAL_ERROR "suite_forbid_widgets: ${target} is not a target")
        endif()
        # The deferred call's arguments are read when it runs, in another scope: pass the name
        # as text.
        cmake_language(EVAL CODE "
            cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
                CALL _suite_check_no_widgets [[${target}]])")
    endforeach()
endfunction()

# The direct link items of one target, generator-expression wrappers that only limit where an
# item applies ($<LINK_ONLY:x>, $<BUILD_INTERFACE:x>) removed; conditions other than those are
# skipped (none of our libraries uses them).
function(_suite_link_items target out)
    set(items "")
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
        list(APPEND items ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(values ${target} ${property})
        if(values)
            list(APPEND items ${values})
        endif()
    endforeach()
    set(result "")
    foreach(item IN LISTS items)
        string(REGEX REPLACE "^\\$<(LINK_ONLY|BUILD_INTERFACE):([^<>]*)>$" "\\2" item "${item}")
        # Items linked from another folder carry a "::@(directory)" mark.
        string(REGEX REPLACE "::@\\(.*\\)$" "" item "${item}")
        if(item STREQUAL "" OR item MATCHES "[$<>]" OR item MATCHES "^::@")
            continue()
        endif()
        list(APPEND result ${item})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_suite_check_no_widgets target)
    set(queue ${target})
    set(seen ${target})
    string(MAKE_C_IDENTIFIER "${target}" id)
    set(chain_${id} "${target}")
    while(queue)
        list(POP_FRONT queue current)
        string(MAKE_C_IDENTIFIER "${current}" cid)
        _suite_link_items(${current} items)
        foreach(item IN LISTS items)
            if(item IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${item})
            string(MAKE_C_IDENTIFIER "${item}" iid)
            set(chain_${iid} "${chain_${cid}} -> ${item}")
            if(item IN_LIST SUITE_WIDGET_LIBRARIES)
                message(FATAL_ERROR
                    "${target} must not link the widget library, but links ${chain_${iid}}")
            endif()
            if(TARGET ${item})
                list(APPEND queue ${item})
            endif()
        endforeach()
    endwhile()
endfunction()
