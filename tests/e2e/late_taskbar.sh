#!/bin/bash
# A taskbar that is not ready yet when Dozwell starts, as at a slow sign-in: a
# stand-in shell (WineDriver standin), the first window of the taskbar's
# class, refuses every tray call. Dozwell shows no error box meanwhile, keeps
# running and tries the add again; once the stand-in is gone, with or without
# its TaskbarCreated broadcast, Dozwell's icon is in Wine's tray within two
# seconds (the next tick's retry at the latest).
. "$(dirname "$0")/lib.sh"
e2e_init late_taskbar "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "shell32.Shell_NotifyIconA;user32.MessageBoxA"

BOX='Call user32\.MessageBoxA\('

e2e_standin_control

# quiet_and_running APP: no box in its trace or on the screen, not ended.
quiet_and_running() {
    e2e_running "$1" && e2e_relay_count_is "$1" "$BOX" 0 && [ -z "$(e2e_driver windows)" ]
}

# expect_quiet APP DESCRIPTION [SECONDS]: quiet_and_running, for SECONDS;
# a failure tells what Dozwell did instead.
expect_quiet() {
    if e2e_holds "${3:-0}" quiet_and_running "$1"; then
        e2e_pass "$2"
    elif ! e2e_running "$1"; then
        e2e_fail "$2: ended with exit code $(cat "$E2E_WORK/$1.rc")"
    else
        e2e_fail "$2: $(grep -m1 -E "$BOX" "$E2E_WORK/$1.err"); windows: $(e2e_driver windows | tr '\n' ' ')"
    fi
}

# the stand-in's argument | how it goes
CASES=(
    "announce|with TaskbarCreated"
    "|without TaskbarCreated"
)

run=0
for entry in "${CASES[@]}"; do
    run=$((run + 1))
    app=app$run
    shell=shell$run
    IFS="|" read -r announce how <<<"$entry"
    label="stand-in gone $how"
    e2e_standin_start "$shell" ${announce:+"$announce"} || e2e_abort "$label: the stand-in did not come up"
    WINEDEBUG=-all,+relay e2e_start_dozwell "$app"

    e2e_check "$label: the first add reached the stand-in" e2e_poll 5 e2e_standin_adds_at_least "$shell" Dozwell 1
    # Two ticks: the box would be up by now, and the add tried again.
    expect_quiet "$app" "$label: no box, Dozwell runs while the add is refused" 2.5
    e2e_check "$label: the add tried again while refused" e2e_standin_adds_at_least "$shell" Dozwell 2
    e2e_check "$label: no icon in Wine's tray meanwhile" e2e_not e2e_tray_visible

    e2e_standin_stop "$shell" || e2e_abort "$label: the stand-in did not end"
    gone=$(e2e_now)
    if e2e_poll 2 e2e_tray_visible; then
        tenths=$((($(e2e_now) - gone) / 100))
        e2e_pass "$label: icon in Wine's tray $((tenths / 10)).$((tenths % 10)) s after the stand-in"
    else
        e2e_fail "$label: no icon in Wine's tray 2 s after the stand-in"
    fi
    e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Active" "$label: the icon is Dozwell's"
    expect_quiet "$app" "$label: still no box, Dozwell runs"

    e2e_driver_quiet close || e2e_fail "$label: close found no window"
    e2e_expect_eq "$(e2e_wait_exit "$app" 10)" 0 "$label: exit code"
    e2e_poll 6 e2e_not e2e_tray_visible || e2e_abort "$label: tray icon left after exit"
done

e2e_done
