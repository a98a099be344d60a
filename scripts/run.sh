#!/usr/bin/env bash
# Builds Dozwell.exe and runs it under Wine: on your desktop when DISPLAY
# answers, until you choose Exit; otherwise on a virtual display, through a
# short scripted tour that saves screenshots in out/tour/, at 100 % and (in
# out/tour/150/) at 150 %.
#   bash scripts/run.sh [ARGS...]   ARGS go to Dozwell.exe on a desktop (e.g. -noshow)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run

echo "== building build/windows/Dozwell.exe"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
exe=$PWD/build/windows/Dozwell.exe

if [ -n "${DISPLAY:-}" ] && xset q >/dev/null 2>&1; then
    echo "== starting $exe${*:+ $*} under Wine on display $DISPLAY"
    echo "   (WINEPREFIX ${WINEPREFIX:-$HOME/.wine}); right-click its tray icon and choose Exit to end it"
    shopt -s nocasematch
    [[ "$*" == *-noshow ]] && echo "   (with -noshow the icon is there only while the pointer rests in a corner)"
    shopt -u nocasematch
    # Wine's fixme notes say nothing about Dozwell; Debian 13's wineserver
    # aborts with TMPDIR set.
    export WINEDEBUG=${WINEDEBUG:-fixme-all}
    unset TMPDIR
    rc=0
    wine "$exe" "$@" || rc=$?
    echo "== Dozwell ended with exit code $rc"
    exit "$rc"
fi

if [ -n "${DISPLAY:-}" ]; then
    echo "== display $DISPLAY does not answer: using a virtual display instead"
fi
[ $# -eq 0 ] || echo "== the tour runs Dozwell.exe without arguments; ignoring: $*"
exec bash scripts/tour.sh "$exe" build/windows/tests/e2e/WineDriver.exe
