# One function per kind of target so every library, test and benchmark gets
# the same language level and warnings.

add_library(vantle_warnings INTERFACE)
target_compile_options(vantle_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX,C>:-Wall -Wextra -Wpedantic -Werror>)

# vantle_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(vantle_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target}
        PUBLIC ${ARG_PUBLIC_LIBS}
        PRIVATE ${ARG_PRIVATE_LIBS} vantle_warnings)
    target_compile_options(${target} PRIVATE ${VANTLE_FUZZ_COVERAGE_OPTIONS})
endfunction()

# vantle_add_test(<target> SOURCES ... [LIBS ...] [LABELS ...])
# One executable per source folder; every test case becomes its own CTest entry. Their main
# (tests/support/test_main.cpp) gives each program a per-user folder of its own.
function(vantle_add_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_link_libraries(${target} PRIVATE
        ${ARG_LIBS} vantle_test_support vantle_test_main GTest::gmock vantle_warnings)
    target_compile_options(${target} PRIVATE ${VANTLE_TEST_COMPILE_OPTIONS})
    if(CMAKE_CROSSCOMPILING)
        # The code under test keeps the build's optimisation; the test sources themselves,
        # most of a cross build's compile time, are compiled lighter.
        target_compile_options(${target} PRIVATE -O1)
        # Each start of an emulated program costs far more than a test case: one CTest
        # entry runs the whole program (CMAKE_CROSSCOMPILING_EMULATOR prefixes it).
        add_test(NAME ${target} COMMAND ${target}
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS "${ARG_LABELS}")
        if(COMMAND vantle_windows_test_properties)
            vantle_windows_test_properties(${target})
        endif()
    else()
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}")
    endif()
endfunction()

# vantle_add_benchmark(<target> SOURCES ... [LIBS ...])
function(vantle_add_benchmark target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_compile_features(${target} PRIVATE cxx_std_20)
    target_link_libraries(${target} PRIVATE
        ${ARG_LIBS} benchmark::benchmark_main vantle_warnings)
endfunction()

# A path as a program built here names it: under wine, a Windows program reaches the build
# machine's files through the drive that maps its root.
function(vantle_program_path out path)
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        set(path "${VANTLE_HOST_ROOT_DRIVE}${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()
