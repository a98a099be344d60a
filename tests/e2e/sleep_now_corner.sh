#!/bin/bash
# The Sleep Now corner (top left, 3 px by default) starts the screen saver on
# the second tick that finds the pointer there, once per visit.
#
# Wine's DefWindowProcA does nothing visible for SC_SCREENSAVE, so the relay
# trace is what shows the start: DefWindowProcA(window, WM_SYSCOMMAND 0x112,
# SC_SCREENSAVE 0xf140, 0). Each watching tick reads the cursor once, so the
# trace's GetCursorPos calls count the ticks.
. "$(dirname "$0")/lib.sh"
e2e_init sleep_now_corner "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "user32.DefWindowProcA;user32.GetCursorPos;user32.SystemParametersInfoA"

MIDDLE_X=$((E2E_SCREEN_W / 2))
MIDDLE_Y=$((E2E_SCREEN_H / 2))
TICK='Call user32\.GetCursorPos\('
SAVER_START="$(e2e_relay_call user32.DefWindowProcA)[0-9A-Fa-f]+,00000112,0000f140,00000000\)"
SAVER_FLAG='Call user32\.SystemParametersInfoA\(00000011,'
LOG=$E2E_WORK/app.err

ticks() {
    e2e_relay_count app "$TICK"
}

ticks_above() {
    [ "$(ticks)" -gt "$1" ]
}

# ticks_until_start LINE: ticks dispatched after log line LINE up to and
# including the one that started the screen saver.
ticks_until_start() {
    awk -v from="$1" -v tick="$TICK" -v start="$SAVER_START" '
        NR <= from { next }
        $0 ~ tick { n++ }
        $0 ~ start { print n; exit }' "$LOG"
}

xset s 600
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
WINEDEBUG=-all,+relay e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
e2e_poll 3 ticks_above 0 || e2e_abort "no GetCursorPos in the relay trace"

# x y | in the corner
CASES=(
    "0 0|yes"
    "2 2|yes"
    "3 0|no"
    "0 3|no"
    "2 3|no"
)

visits=0
for entry in "${CASES[@]}"; do
    read -r x y <<<"${entry%|*}"
    inside=${entry#*|}
    label="pointer at $x,$y"
    # Arrive just after a tick, so that the next tick is the visit's first.
    seen=$(ticks)
    e2e_poll 2 ticks_above "$seen" || e2e_fail "$label: no tick"
    from=$(wc -l <"$LOG")
    e2e_mouse "$x" "$y"
    if [ "$inside" = yes ]; then
        visits=$((visits + 1))
        e2e_check "$label: screen saver started" \
            e2e_poll 4 e2e_relay_count_is app "$SAVER_START" "$visits"
        e2e_expect_eq "$(ticks_until_start "$from")" 2 "$label: started on the visit's second tick"
        e2e_check "$label: not started again while the pointer rests" \
            e2e_holds 2.5 e2e_relay_count_is app "$SAVER_START" "$visits"
    else
        e2e_check "$label: no screen saver" \
            e2e_holds 3 e2e_relay_count_is app "$SAVER_START" "$visits"
    fi
    e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
done

e2e_expect_eq "$(e2e_relay_count app "$SAVER_FLAG")" 0 "the screen-saver flag untouched"
e2e_expect_eq "$(e2e_saver_timeout)" 600 "X screen saver timeout untouched"

e2e_driver_quiet close
e2e_expect_eq "$(e2e_wait_exit app 10)" 0 "exit code"
e2e_done
