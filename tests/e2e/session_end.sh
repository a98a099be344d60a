#!/bin/bash
# The session's end, as Windows tells it: WM_QUERYENDSESSION, which Dozwell
# answers yes, then WM_ENDSESSION. Windows may end the process as soon as that
# is answered, so a screen saver held off in the Sleep Never corner must be
# back before the answer: the X screen-saver timeout is 600 again even when
# the process is killed right after it. The Restart Manager (ENDSESSION_CLOSEAPP)
# leaves the session running; Dozwell then ends by itself with exit code 0.
# A cancelled end changes nothing.
. "$(dirname "$0")/lib.sh"
e2e_init session_end "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "user32.SystemParametersInfoA;kernel32.SetThreadExecutionState;shell32.Shell_NotifyIconA"

MIDDLE="$((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2))"
NEVER_CORNER="$((E2E_SCREEN_W - 1)) $((E2E_SCREEN_H - 1))"
ICON_DELETE='Call shell32\.Shell_NotifyIconA\(00000002,'
DISPLAY_END='Call KERNEL32\.SetThreadExecutionState\(80000000\)'

# arguments | how the session ends | killed at once | exit code
CASES=(
    "|logoff|kill|"
    "-noshow|shutdown|kill|"
    "|closeapp||0"
    "-noshow|closeapp||0"
)

run=0
for entry in "${CASES[@]}"; do
    run=$((run + 1))
    app=app$run
    IFS='|' read -r args how kill code <<<"$entry"
    label="args '$args', $how${kill:+, killed}"
    xset s 600
    # shellcheck disable=SC2086
    e2e_mouse $NEVER_CORNER
    # shellcheck disable=SC2086
    WINEDEBUG=-all,+relay e2e_start_dozwell "$app" $args
    e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "$label: saver not off"
    # shellcheck disable=SC2086
    e2e_expect_eq "$(e2e_driver endsession "$how" $kill)" 1 "$label: the session may end"
    rc=$(e2e_wait_exit "$app" 10) || e2e_abort "$label: still running 10 s later"
    [ -n "$code" ] && e2e_expect_eq "$rc" "$code" "$label: exit code"
    e2e_expect_eq "$(e2e_saver_timeout)" 600 "$label: X screen saver timeout after the answer"
    e2e_expect_eq "$(e2e_relay_count "$app" "$DISPLAY_END")" 1 "$label: the display request ended"
    e2e_expect_eq "$(e2e_relay_count "$app" "$ICON_DELETE")" 1 "$label: Dozwell removed its icon"
done

label="a cancelled log-off"
xset s 600
# shellcheck disable=SC2086
e2e_mouse $NEVER_CORNER
WINEDEBUG=-all,+relay e2e_start_dozwell cancelled
e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "$label: saver not off"
e2e_expect_eq "$(e2e_driver endsession cancel)" 1 "$label: the question answered"
e2e_check "$label: Dozwell runs on, the screen saver held off" e2e_holds 2.5 e2e_saver_timeout_is 0
e2e_expect_eq "$(e2e_relay_count cancelled "$DISPLAY_END")" 0 "$label: the display still kept on"
# shellcheck disable=SC2086
e2e_mouse $MIDDLE
e2e_check "$label: leaving gives it back" e2e_poll 3.5 e2e_saver_timeout_is 600
e2e_driver_quiet close
e2e_expect_eq "$(e2e_wait_exit cancelled 10)" 0 "$label: exit code"

e2e_done
