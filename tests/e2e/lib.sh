# Helpers for the end-to-end tests that run Dozwell.exe under Wine on a
# virtual X display. Sourced by each test script:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init NAME "$@"          # args: Dozwell.exe WineDriver.exe
#   e2e_start_x 800x600
#   e2e_prefix
#   e2e_start app "$E2E_APP"
#   ...checks...
#   e2e_done
#
# Every wait polls with a bound; a watchdog ends the whole test at
# E2E_TIME_LIMIT seconds; the exit trap ends every process the test started.
#
# Environment:
#   E2E_TIME_LIMIT       seconds the test may take (default 120)
#   E2E_PREFIX_TEMPLATE  directory of a prefix made once and copied per test
#                        (made on first use; unset: every test boots its own)
#   E2E_KEEP=1           keep the work directory even when the test passes
#   E2E_WINEDEBUG        WINEDEBUG for the programs started (default -all)

set -u

E2E_NAME=""
E2E_APP=""
E2E_DRIVER=""
E2E_WORK=""
E2E_FAILED=0
E2E_PASSES=0
E2E_FAILS=0
E2E_XVFB_PID=""
E2E_WATCHDOG_PID=""
E2E_STARTED=()
E2E_SCREEN_W=0
E2E_SCREEN_H=0
# The exit code of a test that Wine cannot serve (ctest's SKIP_RETURN_CODE).
E2E_SKIPPED=77

e2e_log() {
    local tenths=$((($(e2e_now) - E2E_T0) / 100))
    printf '[%s %4d.%ds] %s\n' "$E2E_NAME" $((tenths / 10)) $((tenths % 10)) "$*"
}

# e2e_now: the clock in milliseconds.
e2e_now() {
    date +%s%3N
}

# e2e_init NAME APP DRIVER: work directory, watchdog and exit trap.
e2e_init() {
    E2E_NAME=$1
    E2E_T0=$(e2e_now)
    if [ $# -lt 3 ] || [ ! -f "$2" ] || [ ! -f "$3" ]; then
        echo "usage: $0 Dozwell.exe WineDriver.exe" >&2
        exit 2
    fi
    E2E_APP=$(realpath "$2")
    E2E_DRIVER=$(realpath "$3")
    local tool
    for tool in wine wineserver wineboot Xvfb xdotool xset import flock; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
    done
    E2E_WORK=$(mktemp -d -t "dozwell-e2e.$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'e2e_log "interrupted"; exit 130' INT
    trap 'e2e_log "time limit of ${E2E_TIME_LIMIT:-120}s reached"; E2E_FAILED=1; exit 124' TERM
    # The watchdog signals only this shell; the TERM trap then cleans up.
    (
        sleep "${E2E_TIME_LIMIT:-120}" &
        nap=$!
        trap 'kill $nap; exit 0' TERM
        wait $nap && kill -TERM $$
    ) >/dev/null 2>&1 &
    E2E_WATCHDOG_PID=$!
    e2e_log "work directory $E2E_WORK"
}

e2e_cleanup() {
    local rc=$?
    trap - EXIT TERM INT
    [ "$rc" -ne 0 ] && [ "$rc" -ne "$E2E_SKIPPED" ] && E2E_FAILED=1
    if [ "${WINEPREFIX:-}" = "$E2E_WORK/prefix" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1
        timeout 10 wineserver -w >/dev/null 2>&1
    fi
    local pid
    for pid in "${E2E_STARTED[@]}"; do
        kill "$pid" 2>/dev/null
    done
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    [ -n "$E2E_WATCHDOG_PID" ] && kill "$E2E_WATCHDOG_PID" 2>/dev/null
    if [ -n "$E2E_WORK" ] && [ -d "$E2E_WORK" ]; then
        rm -rf "$E2E_WORK/prefix"
        if [ "$E2E_FAILED" -ne 0 ] || [ "${E2E_KEEP:-0}" = 1 ]; then
            echo "[$E2E_NAME] logs and screenshots kept in $E2E_WORK"
            local log
            for log in "$E2E_WORK"/*.err; do
                [ -s "$log" ] || continue
                echo "---- $(basename "$log") (last lines)"
                tail -n 20 "$log"
            done
        else
            rm -rf "$E2E_WORK"
        fi
    fi
    if [ "$E2E_FAILED" -ne 0 ]; then
        echo "[$E2E_NAME] FAILED"
        [ "$rc" -eq 0 ] && rc=1
    fi
    exit "$rc"
}

# ---- checks -----------------------------------------------------------------

# e2e_fail MESSAGE: record a failed check with a screenshot; the test goes on.
e2e_fail() {
    E2E_FAILED=1
    E2E_FAILS=$((E2E_FAILS + 1))
    e2e_log "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && e2e_shot "fail-$E2E_FAILS" >/dev/null 2>&1
    return 1
}

e2e_pass() {
    E2E_PASSES=$((E2E_PASSES + 1))
    e2e_log "ok: $*"
}

# e2e_check DESCRIPTION COMMAND...: pass when the command succeeds.
e2e_check() {
    local what=$1
    shift
    if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}

# e2e_expect_eq ACTUAL EXPECTED DESCRIPTION
e2e_expect_eq() {
    if [ "$1" = "$2" ]; then
        e2e_pass "$3"
    else
        e2e_fail "$3: got '$1', expected '$2'"
    fi
}

# e2e_expect_like ACTUAL GLOB DESCRIPTION
e2e_expect_like() {
    # shellcheck disable=SC2053
    if [[ $1 == $2 ]]; then
        e2e_pass "$3"
    else
        e2e_fail "$3: got '$1', expected '$2'"
    fi
}

# e2e_abort MESSAGE: a step without which the rest of the test means nothing.
e2e_abort() {
    e2e_fail "$*"
    exit 1
}

# e2e_skip REASON: the control showed that Wine cannot answer what the test
# asks; ends the test as skipped, or as failed if a check failed before.
e2e_skip() {
    e2e_log "SKIP: $*"
    [ "$E2E_FAILED" -ne 0 ] && exit 1
    echo "$E2E_NAME: $E2E_PASSES passed, $E2E_FAILS failed, 1 skipped"
    exit "$E2E_SKIPPED"
}

# e2e_done: the test's verdict and closing line.
e2e_done() {
    e2e_log "done"
    echo "$E2E_NAME: $E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILED" -eq 0 ]
    exit
}

# ---- polling ----------------------------------------------------------------

# e2e_deadline SECONDS: e2e_now that many seconds (with up to three
# decimals) from now.
e2e_deadline() {
    local whole=${1%%.*} fraction=000
    [[ $1 == *.* ]] && fraction="${1#*.}000"
    echo $(($(e2e_now) + ${whole:-0} * 1000 + 10#${fraction:0:3}))
}

# e2e_poll SECONDS COMMAND...: run COMMAND every 0.1 s until it succeeds;
# returns 1 when SECONDS pass first.
e2e_poll() {
    local deadline
    deadline=$(e2e_deadline "$1")
    shift
    while :; do
        "$@" && return 0
        [ "$(e2e_now)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# e2e_poll_not SECONDS COMMAND...: until COMMAND fails.
e2e_poll_not() {
    local limit=$1
    shift
    e2e_poll "$limit" e2e_not "$@"
}

e2e_not() {
    ! "$@"
}

# e2e_holds SECONDS COMMAND...: COMMAND keeps succeeding for SECONDS; for
# checking that something does not happen, so the span should cover the
# ticks in which it would.
e2e_holds() {
    local deadline
    deadline=$(e2e_deadline "$1")
    shift
    while [ "$(e2e_now)" -lt "$deadline" ]; do
        "$@" || return 1
        sleep 0.2
    done
    "$@"
}

# ---- X display ----------------------------------------------------------------

# e2e_start_x [WIDTHxHEIGHT]: Xvfb on a display number it chooses itself.
e2e_start_x() {
    local size=${1:-1024x768}
    local fd_file="$E2E_WORK/display"
    : >"$fd_file"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$fd_file" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_poll 10 test -s "$fd_file" || e2e_abort "Xvfb chose no display"
    DISPLAY=":$(head -n1 "$fd_file")"
    export DISPLAY
    e2e_poll 10 xset q >/dev/null 2>&1 || e2e_abort "Xvfb on $DISPLAY does not answer"
    E2E_SCREEN_W=${size%x*}
    E2E_SCREEN_H=${size#*x}
    e2e_log "Xvfb $E2E_SCREEN_W x $E2E_SCREEN_H on $DISPLAY"
}

# e2e_saver_timeout: the X screen saver's timeout in seconds, from xset q.
e2e_saver_timeout() {
    xset q | awk '/^ *timeout:/ { print $2; exit }'
}

e2e_saver_timeout_is() {
    [ "$(e2e_saver_timeout)" = "$1" ]
}

# e2e_shot NAME: screenshot of the whole screen; prints the file name.
e2e_shot() {
    local file="$E2E_WORK/$1.png"
    import -window root "$file" && echo "$file"
}

# e2e_mouse X Y: move the X pointer and wait until the server has it there.
e2e_mouse() {
    xdotool mousemove "$1" "$2" || return 1
    e2e_poll 2 e2e_pointer_at "$1" "$2"
}

e2e_pointer_at() {
    [ "$(e2e_pointer)" = "$1 $2" ]
}

# ---- Wine prefix and programs ---------------------------------------------------

e2e_wine_env() {
    # Debian 13's wineserver aborts with TMPDIR set.
    unset TMPDIR
    export WINEARCH=win32
    export WINEDEBUG=${E2E_WINEDEBUG:--all}
    # No Mono or Gecko installers, and no menu entries written into HOME.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export HOME="$E2E_WORK/home"
    mkdir -p "$HOME"
}

# e2e_boot_prefix DIR: a new prefix in DIR that points nowhere outside it,
# with a screen saver chosen, so that Dozwell has no notice to give unless a
# test takes it away (e2e_no_screen_saver).
e2e_boot_prefix() {
    WINEPREFIX=$1 wineboot -i >"$E2E_WORK/wineboot.log" 2>&1 &&
        WINEPREFIX=$1 e2e_choose_screen_saver &&
        WINEPREFIX=$1 timeout 60 wineserver -w || return 1
    # wineboot links the profile's folders to HOME, which is this test's.
    local link
    find "$1/drive_c/users" -type l -print0 | while IFS= read -r -d '' link; do
        rm "$link" && mkdir "$link"
    done
}

# e2e_prefix: a fresh WINEPREFIX of this test's own, copied from
# E2E_PREFIX_TEMPLATE when set (the template is booted once, under a lock).
e2e_prefix() {
    e2e_wine_env
    export WINEPREFIX="$E2E_WORK/prefix"
    local template=${E2E_PREFIX_TEMPLATE:-}
    if [ -z "$template" ]; then
        e2e_boot_prefix "$WINEPREFIX" || e2e_abort "wineboot failed"
    else
        mkdir -p "$(dirname "$template")"
        local version
        version="$(wine --version), screen saver chosen"
        (
            flock -w 120 9 || exit 1
            [ "$(cat "$template/.e2e-wine-version" 2>/dev/null)" = "$version" ] && exit 0
            rm -rf "$template" "$template.new"
            e2e_boot_prefix "$template.new" &&
                echo "$version" >"$template.new/.e2e-wine-version" &&
                mv "$template.new" "$template"
        ) 9>"$template.lock" || e2e_abort "cannot make the prefix template $template"
        cp -a "$template" "$WINEPREFIX" || e2e_abort "cannot copy the prefix template"
    fi
    e2e_log "prefix ready"
}

# e2e_choose_screen_saver: a screen saver chosen, as the Screen Saver Settings leave it.
e2e_choose_screen_saver() {
    WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /t REG_SZ \
        /d 'C:\windows\system32\scrnsave.scr' /f >/dev/null 2>>"$E2E_WORK/driver.err"
}

# e2e_no_screen_saver: none chosen, as on a Windows that never had one.
e2e_no_screen_saver() {
    WINEDEBUG=-all wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f \
        >/dev/null 2>>"$E2E_WORK/driver.err"
}

# e2e_start NAME EXE [ARGS...]: start EXE under wine in the background.
# Output goes to NAME.out and NAME.err in the work directory; the exit code
# lands in NAME.rc when it ends. Prefix a call with VAR=value to give the
# program an environment of its own (WINEDEBUG=+relay e2e_start ...).
e2e_start() {
    local name=$1
    shift
    rm -f "$E2E_WORK/$name.rc"
    (
        wine "$@" </dev/null >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err"
        echo $? >"$E2E_WORK/$name.rc"
    ) &
    E2E_STARTED+=($!)
    e2e_log "started $name: $*"
}

e2e_running() {
    [ ! -f "$E2E_WORK/$1.rc" ]
}

# e2e_wait_exit NAME SECONDS: wait for the program to end; prints its exit
# code, or returns 1 when it is still running.
e2e_wait_exit() {
    e2e_poll "$2" test -f "$E2E_WORK/$1.rc" || return 1
    cat "$E2E_WORK/$1.rc"
}

# e2e_driver ARGS...: run WineDriver inside the prefix; its output without CRs.
e2e_driver() {
    local rc
    WINEDEBUG=-all timeout 30 wine "$E2E_DRIVER" "$@" </dev/null 2>>"$E2E_WORK/driver.err" | tr -d '\r'
    rc=${PIPESTATUS[0]}
    return "$rc"
}

e2e_driver_quiet() {
    e2e_driver "$@" >/dev/null
}

# e2e_driver_prints TEXT ARGS...: the driver's output is TEXT (for polling).
e2e_driver_prints() {
    local expected=$1
    shift
    [ "$(e2e_driver "$@")" = "$expected" ]
}

# Wine 10 forwards these calls to ntdll, and its relay trace shows them under
# the name they are forwarded to (read from its user32.dll's exports); Wine
# 8 shows them under their own.
E2E_RELAY_FORWARDS=(
    "user32.DefWindowProcA ntdll.NtdllDefWindowProc_A"
    "user32.DefWindowProcW ntdll.NtdllDefWindowProc_W"
    "user32.DefDlgProcA ntdll.NtdllDialogWndProc_A"
    "user32.DefDlgProcW ntdll.NtdllDialogWndProc_W"
)

# e2e_relay_names CALL: CALL, and the name it is forwarded to if any.
e2e_relay_names() {
    local pair
    echo "$1"
    for pair in "${E2E_RELAY_FORWARDS[@]}"; do
        [ "${pair% *}" = "$1" ] && echo "${pair#* }"
    done
}

# e2e_relay_include CALLS: name the calls that WINEDEBUG=+relay traces, e.g.
# "user32.DefWindowProcA;user32.SystemParametersInfoA", each under either name.
e2e_relay_include() {
    local calls call names=()
    IFS=';' read -r -a calls <<<"$1"
    for call in "${calls[@]}"; do
        mapfile -t -O "${#names[@]}" names < <(e2e_relay_names "$call")
    done
    WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
        /d "$(IFS=';'; echo "${names[*]}")" /f >/dev/null 2>>"$E2E_WORK/driver.err" || e2e_abort "cannot set RelayInclude"
}

# e2e_relay_call CALL: the pattern of the trace's "Call CALL(" under either name.
e2e_relay_call() {
    local names
    names=$(e2e_relay_names "$1" | sed 's/\./\\./g' | paste -s -d '|')
    echo "Call ($names)\\("
}

# e2e_relay_count NAME PATTERN: lines of NAME.err that match PATTERN.
e2e_relay_count() {
    grep -c -E "$2" "$E2E_WORK/$1.err"
}

# e2e_relay_count_is NAME PATTERN N (for polling).
e2e_relay_count_is() {
    [ "$(e2e_relay_count "$1" "$2")" = "$3" ]
}

# ---- Dozwell ----------------------------------------------------------------------

# e2e_start_dozwell NAME [ARGS...]: start Dozwell and wait for its window.
e2e_start_dozwell() {
    local name=$1
    shift
    e2e_start "$name" "$E2E_APP" "$@"
    e2e_driver_quiet --wait 20000 find || e2e_abort "no window of class Dozwell after start"
}

# ---- tray ---------------------------------------------------------------------------

# Without a tray manager on the display, Wine's explorer shows the icons in
# a window of its own (Wine 8: "Wine System Tray"; Wine 10: its taskbar
# window), shown only while it holds at least one icon. WineDriver finds it
# through Win32: Wine 10 leaves a hidden window's X window mapped.

# e2e_tray_visible: a tray is shown, with at least one icon in it.
e2e_tray_visible() {
    e2e_driver_quiet trayicons
}

# e2e_tray_icon_xy: the centre of the first icon in the tray.
e2e_tray_icon_xy() {
    local icons left top right bottom
    icons=$(e2e_driver trayicons) || return 1
    read -r left top right bottom <<<"$icons"
    echo "$(((left + right) / 2)) $(((top + bottom) / 2))"
}

# e2e_tray_move X Y: the tray moved so that its first icon's centre lies at X Y.
e2e_tray_move() {
    e2e_driver_quiet traymove "$1" "$2" && e2e_poll 2 e2e_tray_icon_at "$1" "$2"
}

# e2e_tray_click BUTTON [COUNT]: click the tray icon with the X pointer
# (1 left, 3 right; COUNT 2 for a double click).
e2e_tray_click() {
    local xy
    xy=$(e2e_tray_icon_xy) || return 1
    # shellcheck disable=SC2086
    e2e_mouse $xy
    xdotool click --repeat "${2:-1}" --delay 100 "$1"
}

# e2e_open_menu: right-click the tray icon and wait for the popup menu.
e2e_open_menu() {
    e2e_tray_click 3 || return 1
    e2e_driver_quiet --wait 5000 menu
}

# The tray menu opens with nothing selected: three steps down pass About
# and Settings and skip the separator; one more is Exit.
E2E_MENU_ACTIVE="down down down return"
E2E_MENU_EXIT="down down down down return"

# e2e_menu_choose KEY...: keys for the open popup menu, e.g. "down return".
e2e_menu_choose() {
    e2e_driver_quiet menukey "$@"
}

# e2e_wait_dialog TITLE [SECONDS]
e2e_wait_dialog() {
    e2e_driver_quiet --wait "$((${2:-5} * 1000))" dialog "$1"
}

# e2e_tray_tip [X Y]: hover over the tray icon and print the tooltip it
# shows. With X Y the tray window is first moved so that its icon lies under
# that point, for an icon that exists only while the pointer rests there.
e2e_tray_tip() {
    local xy
    if [ $# -eq 2 ]; then
        e2e_tray_move "$1" "$2" || return 1
        e2e_mouse "$1" "$2" || return 1
    else
        xy=$(e2e_tray_icon_xy) || return 1
        # Away first, so that the shell shows a fresh tip for the icon.
        e2e_mouse $((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2)) || return 1
        e2e_poll_not 3 e2e_driver_quiet tooltip || return 1
        # shellcheck disable=SC2086
        e2e_mouse $xy || return 1
    fi
    # A small move over the icon, towards the middle of the screen, is what
    # makes the shell start its tooltip timer.
    local x y
    read -r x y < <(e2e_pointer)
    xdotool mousemove $((x < E2E_SCREEN_W / 2 ? x + 1 : x - 1)) \
        $((y < E2E_SCREEN_H / 2 ? y + 1 : y - 1))
    e2e_driver --wait 5000 tooltip
}

e2e_tray_icon_at() {
    [ "$(e2e_tray_icon_xy)" = "$1 $2" ]
}

e2e_pointer() {
    # shellcheck disable=SC2034
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    echo "$X $Y"
}

# ---- tray picture -------------------------------------------------------------------

# Pixels (x,y in the icon's own 16 x 16 grid) with the colour each picture
# has there. The shared monitor comes first: it also proves that the icon was
# found where it was looked for. The glyph pixels tell the four apart: the
# question mark's hook at row 5 and its dot in the casing at (7, 14), the
# exclamation mark's bar at (7, 5) and its shadow.
E2E_ICON_COMMON="1,1=808080 14,14=808080 2,2=c0c0c0 13,13=c0c0c0 12,14=00ff00 7,15=808080"
E2E_ICON_PICTURES=(
    "ActiveIcon|7,5=ffff00 9,6=808000 8,13=808000 4,5=000000 5,5=000000 7,14=808080"
    "InactiveIcon|7,5=000000 9,6=000000 8,13=ffff00 4,5=ffff00 5,5=ffff00 7,14=ffff00"
    "NowIcon|7,5=00ff00 9,6=008000 8,13=008000 4,5=000000 5,5=000000 7,14=808080"
    "NeverIcon|7,5=ff0000 9,6=800000 8,13=800000 4,5=000000 5,5=000000 7,14=808080"
)

# e2e_tray_shot FILE: a screenshot of the tray's client area alone.
e2e_tray_shot() {
    local area left top right bottom
    area=$(e2e_driver trayarea) || return 1
    read -r left top right bottom <<<"$area"
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$1" 2>/dev/null
}

# e2e_icon_in_shot FILE: which of the four tray pictures the first icon in a
# screenshot of the tray shows: its name, or "unknown ..." with what
# was seen. The icon is found by its grey casing, whose top-left corner is
# the topmost, leftmost grey pixel, and whose top edge, 14 pixels at 1:1,
# gives the scale in case the shell enlarges the icon (by 1.5 at 150 %,
# where its pixels come out one and two wide in turn: each is read in the
# middle of the span it takes).
e2e_icon_in_shot() {
    local pictures
    pictures=$(printf '%s\n' "${E2E_ICON_PICTURES[@]}")
    convert "$1" -alpha off -depth 8 txt:- 2>/dev/null | awk -v common="$E2E_ICON_COMMON" \
        -v pictures="$pictures" '
        NR == 1 { next }
        {
            split($1, xy, /[,:]/)
            colour = tolower(substr($3, 2, 6))
            at[xy[1] "," xy[2]] = colour
            if (colour == "808080" && left == "") { left = xy[1]; top = xy[2] }
        }
        function seen(spot,   p) {
            split(spot, p, ",")
            return at[(left + int((p[1] - 0.5) * scale)) "," (top + int((p[2] - 0.5) * scale))]
        }
        function matches(list,   n, i, pair, want) {
            n = split(list, pair, " ")
            for (i = 1; i <= n; i++) {
                split(pair[i], want, "=")
                if (seen(want[1]) != want[2]) return 0
            }
            return 1
        }
        END {
            if (left == "") { print "unknown: no grey casing"; exit }
            for (run = 0; at[(left + run) "," top] == "808080"; run++) {}
            scale = run / 14
            if (scale < 1) { print "unknown: casing " run " px wide at " left "," top; exit }
            n = split(pictures, entry, "\n")
            for (i = 1; i <= n; i++) {
                split(entry[i], part, "|")
                if (matches(common " " part[2])) { print part[1]; exit }
            }
            printf "unknown: casing at %s,%s scale %g, (7,5) %s (9,6) %s (4,5) %s (7,14) %s\n",
                left, top, scale, seen("7,5"), seen("9,6"), seen("4,5"), seen("7,14")
        }'
}

# e2e_tray_picture: which picture the tray icon shows now ("none" without a
# tray shown). The screenshot is kept as tray.png in the work directory.
e2e_tray_picture() {
    local file="$E2E_WORK/tray.png"
    e2e_tray_shot "$file" || { echo none; return 0; }
    e2e_icon_in_shot "$file"
}

e2e_tray_picture_is() {
    [ "$(e2e_tray_picture)" = "$1" ]
}

# e2e_expect_picture SECONDS NAME DESCRIPTION: the tray comes to show NAME
# within SECONDS; a failure tells what it shows instead.
e2e_expect_picture() {
    if e2e_poll "$1" e2e_tray_picture_is "$2"; then
        e2e_pass "$3"
    else
        e2e_fail "$3: the tray shows $(e2e_tray_picture)"
    fi
}

# ---- dialogs as a user works them ---------------------------------------------------

# e2e_control_xy TITLE ID: the centre on the screen of control ID of the
# window with that title (ID 0: the window itself).
e2e_control_xy() {
    local left top right bottom
    read -r left top right bottom < <(e2e_driver rect "$1" "$2")
    [ -n "${bottom:-}" ] || return 1
    echo "$(((left + right) / 2)) $(((top + bottom) / 2))"
}

# e2e_click_control TITLE ID: the X pointer onto the control, and a left click.
e2e_click_control() {
    local xy
    xy=$(e2e_control_xy "$1" "$2") || return 1
    # shellcheck disable=SC2086
    e2e_mouse $xy && xdotool click 1
}

# e2e_dialog_keys TITLE KEY...: press keys (xdotool names) in that window.
# Without a window manager the X keyboard focus follows the pointer, so the
# pointer goes over the window first unless it is there already.
e2e_dialog_keys() {
    local title=$1 left top right bottom x y
    shift
    read -r left top right bottom < <(e2e_driver rect "$title" 0)
    [ -n "${bottom:-}" ] || return 1
    read -r x y < <(e2e_pointer)
    if [ "$x" -le "$left" ] || [ "$x" -ge "$right" ] || [ "$y" -le "$top" ] || [ "$y" -ge "$bottom" ]; then
        e2e_mouse $(((left + right) / 2)) $(((top + bottom) / 2)) || return 1
    fi
    xdotool key --delay 50 "$@"
}

# e2e_dialog_type TITLE ID TEXT: click into the edit box ID, select its
# text and type TEXT over it.
e2e_dialog_type() {
    e2e_click_control "$1" "$2" || return 1
    xdotool key --delay 50 End shift+Home && xdotool type --delay 50 "$3"
}

# ---- a stand-in taskbar ---------------------------------------------------------------

# e2e_standin_start NAME [announce] [delete]: a taskbar that refuses every
# tray call (WineDriver standin) runs until NAME.go exists; its log of the
# calls it refused is NAME.out.
e2e_standin_start() {
    local name=$1 go="$E2E_WORK/$1.go"
    shift
    rm -f "$go"
    e2e_start "$name" "$E2E_DRIVER" standin "Z:${go//\//\\}" "$@"
    e2e_poll 10 grep -q '^ready' "$E2E_WORK/$name.out"
}

# e2e_standin_stop NAME: the stand-in destroys its window and ends.
e2e_standin_stop() {
    touch "$E2E_WORK/$1.go"
    e2e_poll 5 grep -q '^gone' "$E2E_WORK/$1.out" && e2e_wait_exit "$1" 5 >/dev/null
}

# e2e_standin_calls NAME CALL CALLER: calls (0 NIM_ADD, 1 NIM_MODIFY) of
# CALLER's window that the stand-in refused.
e2e_standin_calls() {
    tr -d '\r' <"$E2E_WORK/$1.out" | grep -c "^refused $2 from $3\$"
}

e2e_standin_adds_at_least() {
    [ "$(e2e_standin_calls "$1" 0 "$2")" -ge "$3" ]
}

# e2e_standin_control: the stand-in takes the tray calls and refuses them,
# and Wine's own tray takes adds again as soon as it is gone; without both a
# test with the stand-in shows nothing about Dozwell, and skips.
e2e_standin_control() {
    local probe
    e2e_standin_start control ||
        e2e_skip "the stand-in did not come up: $(tr -d '\r' <"$E2E_WORK/control.out")"
    probe=$(e2e_driver trayprobe)
    [ "$probe" = refused ] || e2e_skip "with the stand-in running, the probe's add was $probe"
    [ "$(e2e_standin_calls control 0 WineDriverProbe)" = 1 ] ||
        e2e_skip "the probe's add was refused, but not by the stand-in: $(tr -d '\r' <"$E2E_WORK/control.out")"
    e2e_standin_stop control || e2e_skip "the stand-in did not end"
    probe=$(e2e_driver trayprobe)
    [ "$probe" = added ] || e2e_skip "after the stand-in, the probe's add was $probe"
    e2e_pass "control: the probe's add refused by the stand-in, taken by Wine's tray after it"
    e2e_poll 6 e2e_not e2e_tray_visible || e2e_abort "the probe's icon stays in the tray"
}
