# Helpers shared by every folder of the tree.

# Adds a source folder and its mirror under tests/ when they exist and are selected.
# suite_folder(folder [NO_TESTS])
# Adds a source folder and its test folder tests/<folder>; both must exist (a missing one is a
# configure error, never a silently smaller build). NO_TESTS for folders without tests of their own.
function(suite_folder folder)
    cmake_parse_arguments(F "NO_TESTS" "" "" ${ARGN})
    if(SUITE_ONLY AND NOT folder IN_LIST SUITE_ONLY)
        return()
    endif()
    add_subdirectory(${folder})
    if(NOT F_NO_TESTS)
        add_subdirectory(tests/${folder} ${CMAKE_BINARY_DIR}/tests/${folder})
    endif()
endfunction()

# suite_add_qtest(NAME name SOURCES a.cpp ... LIBS lib ...)
# One Qt Test executable registered with CTest; tests find the assembled program folder in
# SUITE_DIST_DIR and their own source folder in SUITE_TEST_SOURCE_DIR.
function(suite_add_qtest)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test suite_test_support ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        SUITE_DIST_DIR="${SUITE_DIST_DIR}"
        SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        SUITE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        SUITE_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# suite_add_fuzzer(NAME name SOURCES a.cpp ... LIBS lib ... SEEDS dir)
# The sources define LLVMFuzzerTestOneInput. Always builds a replay program that feeds every
# seed file to it (registered with CTest, so CI replays the seeds); with SUITE_FUZZ and clang
# it also builds the real libFuzzer binary NAME_fuzzer.
function(suite_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SEEDS" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${F_SEEDS})
    set_tests_properties(${F_NAME}_replay PROPERTIES TIMEOUT 300 LABELS fuzz
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(SUITE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_executable(${F_NAME}_fuzzer ${F_SOURCES})
        target_compile_options(${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer,address)
        target_link_options(${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer,address)
        target_link_libraries(${F_NAME}_fuzzer PRIVATE ${F_LIBS})
    endif()
endfunction()

# Puts a program into the assembled program folder under its own name (sub folder allowed).
function(suite_program target name)
    get_filename_component(sub ${name} DIRECTORY)
    get_filename_component(base ${name} NAME)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${base}
        RUNTIME_OUTPUT_DIRECTORY ${SUITE_DIST_DIR}/${sub})
endfunction()
