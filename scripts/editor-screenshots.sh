#!/bin/sh
# Opens the built plug-in's editor in vantle-editor (on its own Xvfb) once per
# state worth looking at - each display page, both envelope tabs, the synced
# envelope and LFO pages, the product and SCALING menus open at the editor's
# right edge - at 100 % and 200 %, and writes one PNG per state
# into BUILD/screenshots. Run after a build: scripts/editor-screenshots.sh [BUILD]
# It needs a module whose controller offers the editor view ("editor").
# --zoom picks a step of the SCALING menu, which the editor stores as the user's
# zoom: the runs keep their per-user files in a folder of their own.
set -eu
build=${1:-build}
editor="$build/tools/vantle-editor"
bundle="$build/VST3/Vantle.vst3"
out="$build/screenshots"
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
export XDG_CONFIG_HOME="$scripts/config"
mkdir -p "$XDG_CONFIG_HOME"

# Click points in view units at 100 %: the display tabs, the envelope tabs,
# the SYNC buttons of the filter/mod envelope, amp envelope and both LFOs, and
# the product and SCALING menus (a click leaves their lists open).
# name | clicks (x,y pairs)
states="
modulation|
stepseq|428,70
effects|532,70
global|636,70
filtenv-synced|636,354
modenv|555,352
modenv-synced|555,352 636,354
amp-lfo-synced|636,466 812,141 812,205
product-menu|892,24
scaling-menu|828,24
"

for zoom in 100 200; do
    echo "$states" | while IFS='|' read -r name clicks; do
        [ -n "$name" ] || continue
        script="$scripts/$name-$zoom.txt"
        : > "$script"
        for point in $clicks; do
            x=$(( ${point%,*} * zoom / 100 ))
            y=$(( ${point#*,} * zoom / 100 ))
            printf 'press %s %s\nrelease %s %s\nwait 150\n' "$x" "$y" "$x" "$y" >> "$script"
        done
        echo "wait 300" >> "$script"
        "$editor" --plugin "$bundle" --zoom "$zoom" --script "$script" \
            --screenshot "$out/editor-$name-$zoom.png" > /dev/null
        echo "$out/editor-$name-$zoom.png"
    done
done
