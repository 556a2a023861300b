#!/bin/sh
# Sets up a fresh machine, builds everything and runs the whole test suite: Linux first,
# then the sanitizer and fuzzing builds (scripts/test-sanitizers.sh), then the Windows build
# under wine (scripts/test-windows.sh, which builds the bundle with scripts/build-windows.sh).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/test-sanitizers.sh
./scripts/test-windows.sh
