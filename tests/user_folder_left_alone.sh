#!/bin/sh
# The tests that touch per-user files, run by someone who also plays Vantle in a DAW: HOME is
# theirs, XDG_CONFIG_HOME unset as in many desktop sessions, and their Tolvek/Vantle folder
# holds a MIDI map of their own and, case by case, a stored zoom of 150 %, one of 200 % or a
# damaged preferences file. The tests pass, whether ctest runs them or a developer starts a test
# program by hand, and the home folder is left byte for byte as it was, with nothing added.
#   user_folder_left_alone.sh BUILD TESTS PROGRAM FILTER
# BUILD is the build folder, TESTS the regular expression that picks the tests (ctest -R);
# PROGRAM is a test program run by hand with --gtest_filter=FILTER.
set -eu
build="$1"
tests="$2"
program="$3"
filter="$4"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# case | the user's preferences.txt
while IFS='|' read -r name preferences; do
    [ -n "$name" ] || continue
    home="$work/$name"
    folder="$home/.config/Tolvek/Vantle"
    mkdir -p "$folder"
    printf '{"controllers":{"74":6}}\n' > "$folder/midimapping.txt"
    printf '%s' "$preferences" > "$folder/preferences.txt"
    cp -R "$home" "$work/$name.before"

    if ! env -u XDG_CONFIG_HOME HOME="$home" ctest --test-dir "$build" -R "$tests" \
        --no-tests=error -j "$(nproc)" --output-on-failure > "$work/$name.log" 2>&1; then
        cat "$work/$name.log"
        echo "$name: tests failed"
        status=1
    fi
    mkdir "$work/$name.run"
    if ! (cd "$work/$name.run" && env -u XDG_CONFIG_HOME HOME="$home" "$program" \
        --gtest_filter="$filter" > "$work/$name.program.log" 2>&1); then
        cat "$work/$name.program.log"
        echo "$name: $program failed"
        status=1
    fi
    if ! diff -r "$work/$name.before" "$home"; then
        echo "$name: the user's folder changed"
        status=1
    fi
done <<'CASES'
zoom_150|{"editor":{"zoomFactor":1.5}}
zoom_200|{"editor":{"zoomFactor":2.0}}
damaged|{"editor":{"zoomFactor":1.
CASES
exit $status
