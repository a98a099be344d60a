#!/bin/bash
# The icon stays in the tray whatever the shell does. A restarting shell
# loses the icon (WineDriver deletes it from Wine's tray as Dozwell's own
# window and id) and is busy when it broadcasts TaskbarCreated (the stand-in
# taskbar refuses every call meanwhile): once it takes calls again, with no
# second notice, the icon is back within 3 s, at rest and in the Sleep Never
# corner, with the picture in force. Under -noshow, a Sleep Never visit's
# icon refused by a busy shell comes once the shell takes calls. A shell that
# lost the icon without any notice gets it back within 3 s at rest, and,
# lost during a Sleep Never visit, within 3 s of the cursor leaving, the hold
# untouched meanwhile. With watching switched off from the menu the ticks
# watch no corner, but keep the icon all the same: lost with no notice, or in
# a busy restart, it is back with the question mark and the tip "Dozwell
# Inactive" within 3 s (of the shell taking calls again).
. "$(dirname "$0")/lib.sh"
e2e_init tray_kept "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "shell32.Shell_NotifyIconA"

W=$E2E_SCREEN_W
H=$E2E_SCREEN_H
MIDDLE="$((W / 2)) $((H / 2))"
NEVER="$((W - 1)) $((H - 1))"
ADD='Call shell32\.Shell_NotifyIconA\(00000000,'

e2e_standin_control

# within SECONDS DESCRIPTION COMMAND...: COMMAND comes to succeed within
# SECONDS; the pass says how long it took.
within() {
    local limit=$1 what=$2 from tenths
    shift 2
    from=$(e2e_now)
    if e2e_poll "$limit" "$@"; then
        tenths=$((($(e2e_now) - from) / 100))
        e2e_pass "$what, after $((tenths / 10)).$((tenths % 10)) s"
    else
        e2e_fail "$what: not within $limit s"
    fi
}

adds() {
    e2e_relay_count "$1" "$ADD"
}

adds_above() {
    [ "$(adds "$1")" -gt "$2" ]
}

# hold_kept: the screen saver still held off, as the Sleep Never corner leaves it.
hold_kept() {
    e2e_saver_timeout_is 0 && e2e_driver_prints 0 saver
}

# icon_gone_during_visit: the tray stays empty while the hold stays.
icon_gone_during_visit() {
    e2e_not e2e_tray_visible && hold_kept
}

# busy_restart LABEL: the shell restarts busy, having lost the icon, and
# announces itself while still refusing; then it takes calls again, with no
# second notice. Should Dozwell's tick fall between the delete and the
# stand-in, its add reaches Wine's tray and the step is tried again.
SHELLS=0
busy_restart() {
    local label=$1 shell
    for _ in 1 2 3; do
        SHELLS=$((SHELLS + 1))
        shell="shell$SHELLS"
        if ! e2e_standin_start "$shell" delete; then
            e2e_fail "$label: the stand-in did not come up: $(tr -d '\r' <"$E2E_WORK/$shell.out")"
            e2e_standin_stop "$shell"
            return 1
        fi
        e2e_poll 5 e2e_not e2e_tray_visible && break
        e2e_log "$label: Dozwell's tick came between the delete and the stand-in; again"
        e2e_standin_stop "$shell" || e2e_abort "$label: the stand-in did not end"
        e2e_poll 3 e2e_tray_visible || e2e_abort "$label: the icon did not come back for another try"
    done
    if e2e_tray_visible; then
        e2e_fail "$label: the icon stays in Wine's tray with the stand-in up"
        e2e_standin_stop "$shell"
        return 1
    fi
    e2e_driver_quiet notice || e2e_abort "$label: no TaskbarCreated broadcast"
    e2e_check "$label: Dozwell's add reached the busy shell" \
        e2e_poll 3 e2e_standin_adds_at_least "$shell" Dozwell 1
    e2e_check "$label: asked again while refused" e2e_poll 3 e2e_standin_adds_at_least "$shell" Dozwell 2
    e2e_standin_stop "$shell" || e2e_abort "$label: the stand-in did not end"
}

# start_app NAME [ARGS...]: Dozwell with the cursor in the middle.
start_app() {
    # shellcheck disable=SC2086
    e2e_mouse $MIDDLE
    WINEDEBUG=-all,+relay e2e_start_dozwell "$@"
}

# close_app NAME: Dozwell closed as the user would, its icon gone.
close_app() {
    e2e_driver_quiet close || e2e_fail "$1: close found no window"
    e2e_expect_eq "$(e2e_wait_exit "$1" 10)" 0 "$1: exit code"
    e2e_poll 6 e2e_not e2e_tray_visible || e2e_abort "$1: tray icon left after exit"
}

# Each part has a Dozwell of its own, so that one that fails leaves the
# next one its start.
lost_without_notice() {
    local label="lost at rest, no notice" before
    start_app quiet
    e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
    e2e_expect_picture 3 ActiveIcon "at rest: the Active picture"
    # Control: Wine's tray lets another program delete Dozwell's icon by its
    # window and id, as a restarting shell drops it; without that, nothing
    # here can be asked.
    before=$(adds quiet)
    [ "$(e2e_driver traydelete)" = deleted ] ||
        e2e_skip "Wine's tray refused to delete Dozwell's icon for another program"
    e2e_pass "control: Wine's tray deleted Dozwell's icon at another program's call"
    # Wine's tray keeps every caller waiting for 2 s after a delete, so the
    # add comes about 2 s after it.
    within 3 "$label: Dozwell added the icon again" adds_above quiet "$before"
    e2e_check "$label: the icon back in Wine's tray" e2e_poll 2 e2e_tray_visible
    e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Active" "$label: the tip in force"

    label="lost in the Sleep Never corner, no notice"
    # shellcheck disable=SC2086
    e2e_mouse $NEVER
    e2e_poll 3.5 hold_kept || e2e_fail "$label: the corner did not hold the screen saver off"
    e2e_expect_picture 3 NeverIcon "$label: the Sleep Never picture"
    if [ "$(e2e_driver traydelete)" = deleted ]; then
        # Wine's tray takes its X window away about 2 s after its last icon went.
        e2e_poll 5 e2e_not e2e_tray_visible || e2e_fail "$label: the icon stays in Wine's tray"
        e2e_check "$label: the hold untouched while the icon is away" e2e_holds 2.5 icon_gone_during_visit
        # shellcheck disable=SC2086
        e2e_mouse $MIDDLE
        within 3 "$label: back in Wine's tray after the cursor left" e2e_tray_visible
        e2e_expect_picture 2 ActiveIcon "$label: the Active picture"
        e2e_check "$label: the screen saver given back" e2e_poll 2 e2e_saver_timeout_is 600
    else
        e2e_fail "$label: no icon in Wine's tray to delete"
    fi
    close_app quiet
}

busy_restarts() {
    local label="busy restart at rest"
    start_app busy
    e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
    if busy_restart "$label"; then
        within 3 "$label: the icon back in Wine's tray" e2e_tray_visible
        e2e_expect_picture 2 ActiveIcon "$label: the Active picture"
        e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Active" "$label: the tip in force"
    fi

    label="busy restart in the Sleep Never corner"
    # shellcheck disable=SC2086
    e2e_mouse $NEVER
    e2e_expect_picture 3.5 NeverIcon "$label: the Sleep Never picture"
    if busy_restart "$label"; then
        within 3 "$label: the icon back in Wine's tray" e2e_tray_visible
        e2e_expect_picture 2 NeverIcon "$label: the Sleep Never picture in force"
        e2e_check "$label: the hold kept" hold_kept
    fi
    # shellcheck disable=SC2086
    e2e_mouse $MIDDLE
    e2e_expect_picture 3 ActiveIcon "$label, then the middle: the Active picture"
    close_app busy
}

# switch_watching_off LABEL: the menu's Active item chosen; the question mark shows.
switch_watching_off() {
    # shellcheck disable=SC2086
    { e2e_open_menu && e2e_menu_choose $E2E_MENU_ACTIVE; } || e2e_abort "$1: no tray menu"
    e2e_check "$1: the menu closed" e2e_poll 3 e2e_not e2e_driver_quiet menu
    e2e_expect_picture 3 InactiveIcon "$1: the question mark"
}

watching_off() {
    local label="watching off, lost with no notice" before
    start_app off
    e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
    switch_watching_off "watching switched off"
    before=$(adds off)
    if [ "$(e2e_driver traydelete)" = deleted ]; then
        within 3 "$label: Dozwell added the icon again" adds_above off "$before"
        e2e_check "$label: the icon back in Wine's tray" e2e_poll 2 e2e_tray_visible
        e2e_expect_picture 2 InactiveIcon "$label: the question mark"
        e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Inactive" "$label: the tip in force"
    else
        e2e_fail "$label: no icon in Wine's tray to delete"
    fi

    label="watching off, busy restart"
    if busy_restart "$label"; then
        within 3 "$label: the icon back in Wine's tray" e2e_tray_visible
        e2e_expect_picture 2 InactiveIcon "$label: the question mark"
        e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Inactive" "$label: the tip in force"
    fi
    close_app off
}

hidden_visit() {
    local label="-noshow, a busy shell in the Sleep Never corner"
    start_app hidden -noshow
    e2e_check "$label: no icon at rest" e2e_holds 2 e2e_not e2e_tray_visible
    e2e_standin_start hidden-shell || e2e_abort "$label: the stand-in did not come up"
    # shellcheck disable=SC2086
    e2e_mouse $NEVER
    e2e_check "$label: the visit's add reached the busy shell" \
        e2e_poll 3.5 e2e_standin_adds_at_least hidden-shell Dozwell 1
    e2e_check "$label: asked again while refused" e2e_poll 3 e2e_standin_adds_at_least hidden-shell Dozwell 2
    e2e_standin_stop hidden-shell || e2e_abort "$label: the stand-in did not end"
    within 3 "$label: the visit's icon in Wine's tray" e2e_tray_visible
    e2e_expect_picture 2 NeverIcon "$label: the Sleep Never picture"
    # shellcheck disable=SC2086
    e2e_mouse $MIDDLE
    # Gone within a tick, but Wine's tray unmaps its window about 2 s later.
    within 5 "$label: the icon gone with the visit" e2e_not e2e_tray_visible
    close_app hidden
}

xset s 600
lost_without_notice
busy_restarts
watching_off
hidden_visit
e2e_done
