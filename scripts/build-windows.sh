#!/bin/sh
# Builds the Windows x64 plug-in bundle, cross-compiled with mingw-w64, into
# build-windows/VST3/Vantle.vst3 (the DLL is Contents/x86_64-win/Vantle.vst3), and
# vantle-render.exe beside it in build-windows/tools. Installs the Debian packages it
# needs first.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
cmake --build build-windows --target vantle_vst3_bundle vantle-render
echo "The Windows bundle is in $(pwd)/build-windows/VST3/Vantle.vst3"
