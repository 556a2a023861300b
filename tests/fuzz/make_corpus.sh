#!/bin/sh
# Writes the fuzz targets' seed inputs into tests/fuzz/corpus/<target>/. The
# processor states are saved by the built vantle-render (its folder is the
# argument, default build/tools); everything else is written here byte by byte,
# but for the process and MIDI file targets' seeds (make_process_seeds.py and
# make_midi_file_seeds.py).
set -eu
cd "$(dirname "$0")"
render="${1:-../../build/tools}/vantle-render"
corpus=corpus
mkdir -p "$corpus/processor_state" "$corpus/user_files"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A state stream: 32-bit little-endian byte count (the NUL included), the text, a NUL.
state() {
    n=$(($(printf '%s' "$2" | wc -c) + 1))
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((n & 255)) $((n >> 8 & 255)) \
        $((n >> 16 & 255)) $((n >> 24 & 255)))" > "$1"
    printf '%s\0' "$2" >> "$1"
}

# The per-user files are isolated from the real ones while vantle-render runs.
XDG_CONFIG_HOME="$scratch" "$render" --seconds 0.1 --out "$scratch/a.wav" \
    --save-state "$corpus/processor_state/default.state" > /dev/null
XDG_CONFIG_HOME="$scratch" "$render" --seconds 0.1 --out "$scratch/b.wav" \
    --set Filter.Cutoff=900 --set Amp.Pan=0.2 --set StereoDelay.FeedBack=0.9 \
    --save-state "$corpus/processor_state/edited.state" > /dev/null
decl='<?xml version="1.0" encoding="UTF-8"?>'
state "$corpus/processor_state/three_values.state" "$decl
<attributes uid=\"0\" version=\"2023.10\">
    <attribute id=\"6\" value=\"20000\"/>
    <attribute id=\"8\" value=\"-1e30\"/>
    <attribute id=\"65542\" value=\"nan\"/>
</attributes>
"
state "$corpus/processor_state/comment.state" "$decl
<attributes><attribute id=\"6\" value=\"440\"/><!-- x --><attribute id=\"8\" value=\"0\"/></attributes>"

printf '{}\n\0{}\n' > "$corpus/user_files/fresh"
printf '{"editor":{"zoomFactor":1.5}}\0{"controllers":{"74":6.9,"75":-1,"7":8}}' \
    > "$corpus/user_files/edited"
printf '[1,2]\0{"controllers":{"1":1e300,"2":-2147483649,"3":"8","128":[6]}}' \
    > "$corpus/user_files/odd_types"
printf '{"editor":\0{"controllers":' > "$corpus/user_files/cut_short"
