#!/usr/bin/env bash
# Start-up time and memory of Dozwell.exe beside the same sources built with
# MinGW-w64's start-up code and C runtime (Dozwell-crt.exe), under Wine on a
# virtual display, in one run.
#
#   bash bench/startup.sh [STARTS]        STARTS of each exe, 20 by default
#
# Both exes are built with the windows preset. One Xvfb (1024 x 768) and one
# fresh Wine prefix serve the whole run, and Wine's server stays up between
# starts, as on a desktop where Wine is already running. Each exe is started
# once uncounted, then the two take turns (which one goes first alternates).
# For every start:
#   - the time from launching `wine EXE` to the tray icon being present in
#     the shown tray, as WineDriver's traytime sees it, started beforehand and
#     looking every millisecond;
#   - one second later, the Wine process's resident memory (VmRSS) and its
#     private memory (Private_Clean + Private_Dirty of smaps_rollup);
#   - then WM_CLOSE ends it, and the next start waits until the icon is gone.
# Printed: median, quartiles and extremes of each. No test looks at these.
cd "$(dirname "$0")/.." || exit 2
starts=${1:-20}
[[ $starts =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [STARTS]" >&2; exit 2; }

cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows --target Dozwell Dozwell-crt WineDriver >/dev/null || exit 1
nocrt=$PWD/build/windows/Dozwell.exe
crt=$PWD/build/windows/Dozwell-crt.exe

export E2E_TIME_LIMIT=$((120 + starts * 2 * 12))
export E2E_PREFIX_TEMPLATE=${E2E_PREFIX_TEMPLATE:-$PWD/build/windows/tests/e2e/wine-prefix-template}
. tests/e2e/lib.sh
e2e_init startup "$nocrt" build/windows/tests/e2e/WineDriver.exe
e2e_start_x 1024x768
xset s off
e2e_prefix
e2e_mouse 512 384 || e2e_abort "cannot move the pointer"

# Keeps the prefix's server up between starts.
wineserver -p
WINEDEBUG=-all wineboot >/dev/null 2>&1

# pid_of EXE: the Linux process of this prefix that runs EXE under Wine.
pid_of() {
    local name candidate first
    name=$(basename "$1")
    for candidate in $(pgrep -f "$name" || true); do
        first=$(tr '\0' '\n' 2>/dev/null <"/proc/$candidate/cmdline" | head -n1) || continue
        [[ ${first,,} == *"${name,,}" ]] || continue
        tr '\0' '\n' 2>/dev/null <"/proc/$candidate/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "$candidate"
        return 0
    done
    return 1
}

# one_start EXE NAME: prints "milliseconds rss-KiB private-KiB".
one_start() {
    local exe=$1 name=$2 begin ready pid rss private waiter seen=$E2E_WORK/$2.seen
    WINEDEBUG=-all wine "$E2E_DRIVER" --wait 20000 traytime </dev/null >"$seen" 2>/dev/null &
    waiter=$!
    e2e_poll 10 grep -q '^waiting' "$seen" || e2e_abort "$name: WineDriver traytime did not start"
    begin=$EPOCHREALTIME
    e2e_start "$name" "$exe" >&2
    wait "$waiter" || e2e_abort "$name: no tray icon within 20 s"
    ready=$(tail -n 1 "$seen" | tr -d '\r')
    sleep 1
    pid=$(pid_of "$exe") || e2e_abort "$name: no process found"
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    private=$(awk '/^Private_(Clean|Dirty):/ { kib += $2 } END { print kib }' "/proc/$pid/smaps_rollup")
    e2e_driver_quiet close || e2e_abort "$name: WM_CLOSE not delivered"
    e2e_wait_exit "$name" 10 >/dev/null || e2e_abort "$name: still running 10 s after WM_CLOSE"
    e2e_poll 10 e2e_not e2e_tray_visible || e2e_abort "$name: tray icon still there 10 s after exit"
    awk -v b="$begin" -v r="$ready" -v rss="$rss" -v p="$private" \
        'BEGIN { printf "%.0f %d %d\n", (r - b) * 1000, rss, p }'
}

one_start "$nocrt" warm-nocrt >/dev/null
one_start "$crt" warm-crt >/dev/null
: >"$E2E_WORK/nocrt.txt"
: >"$E2E_WORK/crt.txt"
for round in $(seq "$starts"); do
    if [ $((round % 2)) -eq 1 ]; then order="nocrt crt"; else order="crt nocrt"; fi
    for which in $order; do
        if [ "$which" = nocrt ]; then exe=$nocrt; else exe=$crt; fi
        one_start "$exe" "$which-$round" >>"$E2E_WORK/$which.txt"
    done
    e2e_log "round $round of $starts"
done

# stats FILE COLUMN: median, quartiles, minimum and maximum.
stats() {
    sort -n -k "$2" "$1" | awk -v c="$2" '
        { v[NR] = $c }
        function at(q,   i) { i = 1 + q * (NR - 1); return v[int(i)] + (i - int(i)) * (v[int(i) + 1] - v[int(i)]) }
        END { printf "%7.0f  %6.0f-%-6.0f  %6.0f-%-6.0f", at(0.5), at(0.25), at(0.75), v[1], v[NR] }'
}

echo
echo "Wine $(wine --version | sed 's/^wine-//'), $starts starts of each; median  quartiles  min-max"
printf '%-16s %6s   %-37s %-37s %-37s\n' exe bytes "start to tray icon (ms)" "resident, VmRSS (KiB)" "private (KiB)"
for which in nocrt crt; do
    if [ "$which" = nocrt ]; then exe=$nocrt; else exe=$crt; fi
    printf '%-16s %6s   %-37s %-37s %-37s\n' "$(basename "$exe")" "$(stat -c %s "$exe")" \
        "$(stats "$E2E_WORK/$which.txt" 1)" "$(stats "$E2E_WORK/$which.txt" 2)" "$(stats "$E2E_WORK/$which.txt" 3)"
done
e2e_done
