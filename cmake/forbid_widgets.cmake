# suite_forbid_widgets(<target>...)
# Fails the configure step when one of the targets reaches a widget library through its link
# dependencies: Qt6::Widgets (or Qt::Widgets), platform_skin or platform_preview. The engine
# libraries and the benchmark drivers call this so that a window never creeps back into them.
#
# The check runs once every folder has been read (deferred to the end of the top-level
# CMakeLists.txt), so that targets defined later in the tree are known. It walks LINK_LIBRARIES
# and INTERFACE_LINK_LIBRARIES of each target reached; names inside generator expressions
# ($<LINK_ONLY:...> and the like) count as reached, whatever their condition.
function(suite_forbid_widgets)
    foreach(target IN LISTS ARGN)
        # A deferred call reads its arguments when it runs: the name goes in as a literal.
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
            CALL _suite_check_no_widgets [[${target}]])")
    endforeach()
endfunction()

set(SUITE_WIDGET_LIBRARIES Qt6::Widgets Qt::Widgets platform_skin platform_preview)

# The targets an item names: the item itself when it is a target, or the target names found in
# a generator expression. Aliases are resolved to what they stand for.
function(_suite_link_targets item out)
    set(names "")
    if(item MATCHES "\\$<")
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" candidates "${item}")
    else()
        set(candidates "${item}")
    endif()
    foreach(name IN LISTS candidates)
        if(name IN_LIST SUITE_WIDGET_LIBRARIES)
            list(APPEND names ${name})
        elseif(TARGET ${name})
            get_target_property(aliased ${name} ALIASED_TARGET)
            if(aliased)
                set(name ${aliased})
            endif()
            list(APPEND names ${name})
        endif()
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

function(_suite_check_no_widgets target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "suite_forbid_widgets: no target ${target}")
    endif()
    set(queue ${target})
    set(seen ${target})
    string(MAKE_C_IDENTIFIER "${target}" key)
    set(via_${key} "${target}")
    while(queue)
        list(POP_FRONT queue current)
        string(MAKE_C_IDENTIFIER "${current}" key)
        set(path "${via_${key}}")
        get_target_property(imported ${current} IMPORTED)
        set(items "")
        if(NOT imported)
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND items ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND items ${interface})
        endif()
        foreach(item IN LISTS items)
            _suite_link_targets("${item}" reached)
            foreach(dep IN LISTS reached)
                if(dep IN_LIST SUITE_WIDGET_LIBRARIES)
                    message(FATAL_ERROR
                        "${target} must not link a widget library, but reaches ${dep}: "
                        "${path} -> ${dep}")
                endif()
                if(NOT dep IN_LIST seen)
                    list(APPEND seen ${dep})
                    list(APPEND queue ${dep})
                    string(MAKE_C_IDENTIFIER "${dep}" depkey)
                    set(via_${depkey} "${path} -> ${dep}")
                endif()
            endforeach()
        endforeach()
    endwhile()
endfunction()
