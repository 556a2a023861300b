#!/bin/sh
# The sanitizer stages of the test command, each in its own clang build:
#   build-asan  AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer over the
#               whole suite, the plug-in module and vantle-render included, plus every
#               libFuzzer target of tests/fuzz over a fixed number of inputs;
#   build-tsan  ThreadSanitizer over the tests that run code on several threads.
# Any sanitizer report fails its test. Run after install-deps.sh (scripts/test.sh does).
set -eu
cd "$(dirname "$0")/.."

jobs="$(nproc)"
root="$PWD"

configure() {
    dir="$1"
    shift
    cmake -S . -B "$dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
        -DVANTLE_BUILD_BENCHMARKS=OFF -DVANTLE_TEST_COMPILE_OPTIONS=-O0 "$@"
}

# Every report fails the process: UBSan aborts through -fno-sanitize-recover,
# the others exit non-zero. Suppressed leaks are system libraries' caches only.
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets"
configure build-asan "-DVANTLE_SANITIZERS=address;undefined" -DVANTLE_BUILD_FUZZERS=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer"
configure build-tsan -DVANTLE_SANITIZERS=thread
cmake --build build-tsan --target vantle_thread_tests
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
