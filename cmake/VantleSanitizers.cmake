# Sanitizer and fuzzing builds. Every target of the build, the SDK and the plug-in module
# included, is instrumented alike, so a fault is caught wherever it happens.
#
#   VANTLE_SANITIZERS   list given to -fsanitize, e.g. "address;undefined" or "thread".
#                       Every report fails: -fno-sanitize-recover turns UBSan's into aborts.
#   VANTLE_BUILD_FUZZERS builds the libFuzzer targets of tests/fuzz (needs clang); the
#                       libraries are then compiled with the fuzzer's coverage instrumentation.

set(VANTLE_SANITIZERS "" CACHE STRING "Sanitizers for every target, e.g. address;undefined")
option(VANTLE_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)

if(VANTLE_BUILD_FUZZERS AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTLE_BUILD_FUZZERS needs clang (libFuzzer); "
        "configure with -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14")
endif()

if(VANTLE_SANITIZERS)
    list(JOIN VANTLE_SANITIZERS "," vantle_sanitize_list)
    add_compile_options(-fsanitize=${vantle_sanitize_list} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${vantle_sanitize_list})
    unset(vantle_sanitize_list)
endif()

# The fuzzer's coverage instrumentation goes into the libraries and the fuzz targets
# (vantle_add_library and the SDK take these options), not into the test programs.
if(VANTLE_BUILD_FUZZERS)
    set(VANTLE_FUZZ_COVERAGE_OPTIONS -fsanitize=fuzzer-no-link)
else()
    set(VANTLE_FUZZ_COVERAGE_OPTIONS)
endif()

# Extra compile options for the test programs alone. The sanitizer builds give -O0: test
# sources are most of the build and compile more than twice as fast unoptimised, while
# the libraries they drive, where the time goes when they run, keep their optimisation.
set(VANTLE_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options for test programs")

# A sanitized shared object takes its runtime from the executable that loads it, so its
# sanitizer symbols stay undefined until then.
if(VANTLE_SANITIZERS OR VANTLE_BUILD_FUZZERS)
    set(VANTLE_MODULE_ALLOWS_UNDEFINED ON)
else()
    set(VANTLE_MODULE_ALLOWS_UNDEFINED OFF)
endif()
