#!/bin/sh
# Runs a Windows program under wine on a private Xvfb, in a wine prefix of its own:
#   wine-on-xvfb.sh PREFIX PROGRAM [ARGS...]
# Wine's desktop takes the display of the process that starts its server, so programs that
# draw or open windows cannot share a server (and prefix) with programs run without a
# display. The server is stopped before the display goes, and waited for.
set -eu
prefix="$1"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  wineserver -k 2>/dev/null || true
  status=0
  wine "$@" || status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit $status' wine-on-xvfb "$@"
