#!/usr/bin/env bash
# What Dozwell.exe costs while nobody touches the mouse: the CPU time its
# process uses over a span with the cursor at rest in the middle of the
# screen (a no-corner tick every second), and its resident memory.
#
#   bash bench/idle.sh build/windows/Dozwell.exe [SECONDS]
#
# Runs on a virtual X display with a fresh Wine prefix of its own, both
# removed again at the end. Under Wine the program is a Linux process whose
# command line holds the exe's name; its /proc stat and status are read at
# the start and at the end of the span.
set -euo pipefail

exe=$(realpath "${1:?usage: $0 Dozwell.exe [SECONDS]}")
span=${2:-60}
for tool in wine wineboot wineserver Xvfb xdotool xset bc; do
    command -v "$tool" >/dev/null || { echo "idle: missing tool: $tool" >&2; exit 2; }
done

work=$(mktemp -d -t dozwell-idle.XXXXXX)
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    if [ -d "$work/prefix" ]; then
        WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$work/prefix" timeout 10 wineserver -w >/dev/null 2>&1 || true
    fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 100); do xset q >/dev/null 2>&1 && break; sleep 0.1; done

# Debian 13's wineserver aborts with TMPDIR set.
unset TMPDIR
export WINEARCH=win32 WINEDEBUG=-all WINEPREFIX="$work/prefix" HOME="$work/home"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
wineboot -i >"$work/wineboot.log" 2>&1
timeout 60 wineserver -w

xdotool mousemove 512 384
wine "$exe" </dev/null >"$work/app.out" 2>"$work/app.err" &
app=$!

# The Windows process: a Linux process in our prefix (other Wine programs
# may run on this machine) whose first word names the exe.
pid=""
for _ in $(seq 200); do
    for candidate in $(pgrep -f 'Dozwell\.exe' || true); do
        first=$(tr '\0' '\n' 2>/dev/null <"/proc/$candidate/cmdline" | head -n1) || continue
        [[ ${first,,} == *dozwell.exe ]] || continue
        tr '\0' '\n' 2>/dev/null <"/proc/$candidate/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        pid=$candidate
    done
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || { echo "idle: no Dozwell.exe process found" >&2; exit 1; }

# Let start-up settle before the span begins.
sleep 5
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$span"
after=$(cpu)
kill -0 "$pid" 2>/dev/null || { echo "idle: Dozwell.exe ended during the span" >&2; exit 1; }

echo "process:      $pid $(tr '\0' ' ' <"/proc/$pid/cmdline")"
echo "span:         ${span} s, cursor at rest at (512, 384) on 1024 x 768"
echo "cpu:          $(echo "scale=3; ($after - $before) / $ticks" | bc) s (user + system, $((after - before)) ticks of 1/$ticks s)"
grep -E '^(VmRSS|VmHWM|RssAnon|RssFile|VmSize)' "/proc/$pid/status" | sed 's/^/memory:       /'
