#!/bin/sh
# Sets up a fresh machine, builds the Vantle VST3 module and vantle-render, and plays the
# built-in demo phrase through the real plug-in, loaded as a host loads it, into
# out/vantle-demo.wav; then prints where the file is and its level (peak, RMS, clipping).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target vantle-render
mkdir -p out
./build/tools/vantle-render --out out/vantle-demo.wav
echo
echo "The demo is in $(pwd)/out/vantle-demo.wav (48 kHz, 24-bit stereo)."
echo "Play your own MIDI file:  build/tools/vantle-render --midi FILE.mid --out FILE.wav"
