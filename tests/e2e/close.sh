#!/bin/bash
# Ending Dozwell: WM_CLOSE from outside destroys the window, which removes the
# tray icon (with -noshow too) and ends the process with exit code 0; Exit
# does the same without the window's destruction; a quit message's code
# becomes the exit code. However it ends, a screen saver held off in the
# Sleep Never corner comes back (the X screen-saver timeout), the display
# request ends, and no icon is left behind.
#
# Wine's shell drops the icons of a dead window by itself about two seconds
# later, so the relay trace is what shows that Dozwell removed its icon.
. "$(dirname "$0")/lib.sh"
e2e_init close "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "shell32.Shell_NotifyIconA;kernel32.SetThreadExecutionState"

MIDDLE="$((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2))"
NEVER_CORNER="$((E2E_SCREEN_W - 1)) $((E2E_SCREEN_H - 1))"
ICON_DELETE='Call shell32\.Shell_NotifyIconA\(00000002,'
DISPLAY_END='Call KERNEL32\.SetThreadExecutionState\(80000000\)'

# calls_after NAME LINE PATTERN: calls in NAME's trace after line LINE.
calls_after() {
    tail -n +"$(($2 + 1))" "$E2E_WORK/$1.err" | grep -c -E "$3"
}

# arguments | pointer at | how it is ended | exit code
CASES=(
    "|$MIDDLE|close|0"
    "|$MIDDLE|close send|0"
    "|$MIDDLE|quit 5|5"
    "-noshow|$NEVER_CORNER|close|0"
    "|$NEVER_CORNER|command 101|0"
    "-noshow|$NEVER_CORNER|command 101|0"
    "|$NEVER_CORNER|quit 3|3"
)

run=0
for entry in "${CASES[@]}"; do
    run=$((run + 1))
    app=app$run
    IFS='|' read -r args pointer how code <<<"$entry"
    label="args '$args', $how"
    xset s 600
    # shellcheck disable=SC2086
    e2e_mouse $pointer
    # shellcheck disable=SC2086
    WINEDEBUG=-all,+relay e2e_start_dozwell "$app" $args
    e2e_poll 10 e2e_tray_visible || e2e_fail "$label: no tray icon"
    in_corner=no
    [ "$pointer" = "$NEVER_CORNER" ] && in_corner=yes
    [ $in_corner = yes ] && { e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "$label: saver not off"; }

    from=$(wc -l <"$E2E_WORK/$app.err")
    # shellcheck disable=SC2086
    e2e_expect_like "$(e2e_driver $how)" "Dozwell found *" "$label: driver found the window"
    rc=$(e2e_wait_exit "$app" 10) || e2e_abort "$label: still running 10 s later"
    e2e_expect_eq "$rc" "$code" "$label: exit code"
    e2e_check "$label: the window is gone" e2e_not e2e_driver_quiet find
    e2e_check "$label: tray icon gone" e2e_poll 6 e2e_not e2e_tray_visible
    e2e_expect_eq "$(calls_after "$app" "$from" "$ICON_DELETE")" 1 "$label: Dozwell removed its icon once"
    e2e_expect_eq "$(e2e_saver_timeout)" 600 "$label: X screen saver timeout after exit"
    expected_ends=0
    [ $in_corner = yes ] && expected_ends=1
    e2e_expect_eq "$(calls_after "$app" "$from" "$DISPLAY_END")" "$expected_ends" \
        "$label: the display request ended at exit only if one was made"
done

e2e_done
