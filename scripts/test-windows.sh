#!/bin/sh
# Builds the Windows x64 bundle and its tests (scripts/build-windows.sh), renders the demo
# through the DLL with the Windows vantle-render under wine and checks that its samples match
# the Linux render's, renders the Linux editor, then runs the tests under wine in a throwaway
# prefix inside build-windows/.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-windows.sh
cmake --build build-windows

# The Linux build: the demo's render to compare with, and the Linux editor's renders, which
# the Windows editor's are compared with.
if [ ! -x build/tools/vantle-render ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --target vantle-render vantle_editor_tests
ctest --test-dir build --output-on-failure -R '^PageAndZoom/EditorLook[.]'

# The same demo through both modules, as 32-bit floats. Each oscillator starts its unison
# voices at shuffled phases, freshly seeded per instance; with Trigger on, every note starts
# them at phase 0 instead, so the two renders can be compared sample by sample.
out=build-windows/demo-compare
rm -rf "$out"
mkdir -p "$out/linux-config"
render_options="--float --seconds 4 --set Osc1.Trigger=On --set Osc2.Trigger=On"
XDG_CONFIG_HOME="$(pwd)/$out/linux-config" \
  ./build/tools/vantle-render $render_options --out "$out/linux.wav"
# The tests' throwaway prefix, without wine's messages; no .NET or Gecko offered. Its home is
# the one ctest gives the tests, so the folders wine links into a new prefix (Documents and
# the like) are in the build folder, not the user's home.
export WINEPREFIX="$(pwd)/build-windows/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$(pwd)/build-windows/test-home"
mkdir -p "$HOME"
wineboot --init
wine build-windows/tools/vantle-render.exe $render_options --out "$out/windows.wav"
python3 scripts/compare_wavs.py "$out/linux.wav" "$out/windows.wav"

ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
