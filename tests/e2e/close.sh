#!/bin/bash
# Ending Dozwell from outside: WM_CLOSE destroys the window, which removes the
# tray icon (with -noshow too) and ends the process with exit code 0; the
# screen-saver flag is left as it is. A quit message's code becomes the exit
# code.
#
# Wine's shell drops the icons of a dead window by itself about two seconds
# later, so the relay trace is what shows that Dozwell removed its icon.
. "$(dirname "$0")/lib.sh"
e2e_init close "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "shell32.Shell_NotifyIconA"

MIDDLE="$((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2))"
NEVER_CORNER="$((E2E_SCREEN_W - 1)) $((E2E_SCREEN_H - 1))"
ICON_DELETE='Call shell32\.Shell_NotifyIconA\(00000002,'

# deletes_after NAME LINE: icon deletions in NAME's trace after line LINE.
deletes_after() {
    tail -n +"$(($2 + 1))" "$E2E_WORK/$1.err" | grep -c -E "$ICON_DELETE"
}

# arguments | pointer at | how it is ended | exit code | saver timeout after
CASES=(
    "|$MIDDLE|close|0|600"
    "|$MIDDLE|close send|0|600"
    "-noshow|$NEVER_CORNER|close|0|0"
    "|$MIDDLE|quit 5|5|600"
)

run=0
for entry in "${CASES[@]}"; do
    run=$((run + 1))
    app=app$run
    IFS='|' read -r args pointer how code timeout <<<"$entry"
    label="args '$args', $how"
    xset s 600
    # shellcheck disable=SC2086
    e2e_mouse $pointer
    # shellcheck disable=SC2086
    WINEDEBUG=-all,+relay e2e_start_dozwell "$app" $args
    e2e_poll 10 e2e_tray_visible || e2e_fail "$label: no tray icon"
    [ "$timeout" = 0 ] && { e2e_poll 3.5 e2e_saver_timeout_is 0 || e2e_fail "$label: saver not off"; }

    from=$(wc -l <"$E2E_WORK/$app.err")
    # shellcheck disable=SC2086
    e2e_expect_like "$(e2e_driver $how)" "Dozwell found *" "$label: driver found the window"
    rc=$(e2e_wait_exit "$app" 10) || e2e_abort "$label: still running 10 s later"
    e2e_expect_eq "$rc" "$code" "$label: exit code"
    e2e_check "$label: the window is gone" e2e_not e2e_driver_quiet find
    e2e_check "$label: tray icon gone" e2e_poll 6 e2e_not e2e_tray_visible
    if [ "$how" != "quit 5" ]; then
        e2e_expect_eq "$(deletes_after "$app" "$from")" 1 "$label: Dozwell removed its icon once"
    fi
    e2e_expect_eq "$(e2e_saver_timeout)" "$timeout" "$label: X screen saver timeout after exit"
done

e2e_done
