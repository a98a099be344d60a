#!/bin/bash
# The Sleep Never corner (bottom right, 3 px by default) switches the screen
# saver off once per visit and on again on the first tick outside, and asks
# Windows to keep the display on for as long (ES_CONTINUOUS |
# ES_DISPLAY_REQUIRED on entering, ES_CONTINUOUS alone on leaving; Wine only
# stores the value, so the relay trace is what shows it).
#
# Wine's X11 driver maps SPI_SETSCREENSAVEACTIVE onto the X server's screen
# saver: off sets the timeout to 0, on puts back the last nonzero timeout it
# saw, which `xset q` shows. The relay trace shows the calls' arguments: the
# last 0 means the user's profile is not written.
. "$(dirname "$0")/lib.sh"
e2e_init sleep_never_corner "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "user32.SystemParametersInfoA;kernel32.SetThreadExecutionState"

W=$E2E_SCREEN_W
H=$E2E_SCREEN_H
MIDDLE_X=$((W / 2))
MIDDLE_Y=$((H / 2))
SAVER_OFF='Call user32\.SystemParametersInfoA\(00000011,00000000,00000000,00000000\)'
SAVER_ON='Call user32\.SystemParametersInfoA\(00000011,00000001,00000000,00000000\)'
ANY_SAVER_CALL='Call user32\.SystemParametersInfoA\(00000011,'
DISPLAY_ON='Call KERNEL32\.SetThreadExecutionState\(80000002\)'
DISPLAY_END='Call KERNEL32\.SetThreadExecutionState\(80000000\)'

saver_calls() {
    e2e_relay_count app "$1"
}

xset s 600
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
WINEDEBUG=-all,+relay e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
e2e_check "start leaves the X screen saver alone" e2e_holds 2.5 e2e_saver_timeout_is 600
e2e_expect_eq "$(saver_calls "$ANY_SAVER_CALL")" 0 "no screen-saver call before a corner"
e2e_expect_eq "$(saver_calls 'Call KERNEL32\.SetThreadExecutionState')" 0 "no display request before a corner"

# x y | in the corner
CASES=(
    "$((W - 1)) $((H - 1))|yes"
    "$((W - 3)) $((H - 3))|yes"
    "$((W - 4)) $((H - 1))|no"
    "$((W - 1)) $((H - 4))|no"
    "$((W - 3)) $((H - 4))|no"
)

visits=0
for entry in "${CASES[@]}"; do
    read -r x y <<<"${entry%|*}"
    inside=${entry#*|}
    label="pointer at $x,$y"
    e2e_mouse "$x" "$y"
    if [ "$inside" = yes ]; then
        visits=$((visits + 1))
        e2e_check "$label: X screen saver off" e2e_poll 3.5 e2e_saver_timeout_is 0
        e2e_check "$label: Windows programs see it off" e2e_driver_prints 0 saver
        e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
        e2e_check "$label, then middle: X screen saver on again" \
            e2e_poll 3.5 e2e_saver_timeout_is 600
        e2e_expect_eq "$(saver_calls "$SAVER_OFF") $(saver_calls "$SAVER_ON")" \
            "$visits $visits" "$label: one off and one on call per visit, profile untouched"
        e2e_expect_eq "$(saver_calls "$DISPLAY_ON") $(saver_calls "$DISPLAY_END")" \
            "$visits $visits" "$label: the display kept on for the visit, and the request ended"
    else
        e2e_check "$label: X screen saver stays on" e2e_holds 2.5 e2e_saver_timeout_is 600
        e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
    fi
done

# Once per visit: a timeout that someone else sets during the visit stays
# until the pointer leaves, and the switch-on keeps it.
e2e_mouse $((W - 1)) $((H - 1))
e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "long visit: X screen saver not off"
xset s 300
e2e_check "long visit: no second switch-off" e2e_holds 2.5 e2e_saver_timeout_is 300
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
visits=$((visits + 1))
e2e_check "long visit, then middle: switched on" \
    e2e_poll 3.5 e2e_relay_count_is app "$SAVER_ON" "$visits"
e2e_expect_eq "$(saver_calls "$SAVER_OFF")" "$visits" "long visit: one off call"
e2e_expect_eq "$(saver_calls "$DISPLAY_ON") $(saver_calls "$DISPLAY_END")" "$visits $visits" \
    "long visit: one display request and its end"
e2e_expect_eq "$(e2e_saver_timeout)" 300 "long visit: the new timeout kept"

# Watching switched off in the corner ends the display request at once; the
# screen saver stays held off until watching is on again and the pointer has
# left. On again in the corner, the display is asked for again, the screen
# saver not switched off a second time.
e2e_mouse $((W - 1)) $((H - 1))
e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "watching off: X screen saver not off"
visits=$((visits + 1))
ends=$(saver_calls "$DISPLAY_END")
e2e_driver_quiet command 104 || e2e_fail "watching off: no window"
e2e_check "watching off: the display request ended" e2e_poll 2 e2e_relay_count_is app "$DISPLAY_END" $((ends + 1))
e2e_check "watching off: the screen saver still held off" e2e_holds 2.5 e2e_saver_timeout_is 0
requests=$(saver_calls "$DISPLAY_ON")
e2e_driver_quiet command 104 || e2e_fail "watching on: no window"
e2e_check "watching on in the corner: the display asked for again" \
    e2e_poll 3.5 e2e_relay_count_is app "$DISPLAY_ON" $((requests + 1))
e2e_expect_eq "$(saver_calls "$SAVER_OFF")" "$visits" "watching on in the corner: no second switch-off"
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_check "watching on, then middle: X screen saver on again" e2e_poll 3.5 e2e_saver_timeout_is 300
e2e_expect_eq "$(saver_calls "$DISPLAY_END")" $((ends + 2)) "watching on, then middle: the display request ended"

# Outside the corners the flag is switched on only after a switch-off.
e2e_check "ticks outside make no further call" \
    e2e_holds 2.5 e2e_relay_count_is app "$ANY_SAVER_CALL" $((2 * visits))

e2e_driver_quiet close
e2e_expect_eq "$(e2e_wait_exit app 10)" 0 "exit code"
e2e_done
