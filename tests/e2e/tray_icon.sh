#!/bin/bash
# The tray icon at start: present with tip "Dozwell Active" unless the
# command line ends with -noshow; with the switch it shows only while the
# pointer rests in an armed corner, with that corner's picture, also when the
# pointer goes from one corner straight into the other.
. "$(dirname "$0")/lib.sh"
e2e_init tray_icon "$@"
e2e_start_x 800x600
e2e_prefix

# arguments after the program's name | icon at start
CASES=(
    "|shown"
    "-noshow|hidden"
    "-NoShow|hidden"
    "x-noshow|hidden"
    "-noshow extra|shown"
)

MIDDLE_X=$((E2E_SCREEN_W / 2))
MIDDLE_Y=$((E2E_SCREEN_H / 2))
CORNER_X=$((E2E_SCREEN_W - 1))
CORNER_Y=$((E2E_SCREEN_H - 1))

for entry in "${CASES[@]}"; do
    args=${entry%|*}
    expect=${entry#*|}
    label="args '${args}'"
    e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
    # shellcheck disable=SC2086
    e2e_start_dozwell app $args

    if [ "$expect" = shown ]; then
        e2e_check "$label: tray icon shown" e2e_poll 10 e2e_tray_visible
        e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Active" "$label: tip"
    else
        # Two ticks in the middle would have added an icon by now.
        e2e_check "$label: no tray icon at start" e2e_holds 2.5 e2e_not e2e_tray_visible
        e2e_mouse "$CORNER_X" "$CORNER_Y"
        e2e_check "$label: icon shown in the Sleep Never corner" e2e_poll 4 e2e_tray_visible
        e2e_expect_eq "$(e2e_tray_tip "$CORNER_X" "$CORNER_Y")" "Dozwell Active" \
            "$label: tip of the watcher's icon"
        e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
        e2e_check "$label: icon gone outside the corners" e2e_poll 6 e2e_not e2e_tray_visible
    fi

    e2e_driver_quiet close || e2e_fail "$label: close found no window"
    rc=$(e2e_wait_exit app 10) || e2e_abort "$label: still running after WM_CLOSE"
    e2e_expect_eq "$rc" 0 "$label: exit code"
    e2e_poll 6 e2e_not e2e_tray_visible || e2e_fail "$label: tray icon left after exit"
done

label="-noshow, Sleep Now straight into Sleep Never"
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_start_dozwell app -noshow
e2e_mouse 0 0
e2e_poll 4 e2e_tray_visible || e2e_fail "$label: no icon in the Sleep Now corner"
# Where the shell puts its window, the picture may be off the screen.
e2e_tray_move "$MIDDLE_X" "$MIDDLE_Y" || e2e_fail "$label: cannot move the tray"
e2e_expect_picture 4 NowIcon "$label: the Sleep Now picture"
e2e_mouse "$CORNER_X" "$CORNER_Y"
e2e_expect_picture 3 NeverIcon "$label: the Sleep Never picture"
e2e_check "$label: and it stays" e2e_holds 2.5 e2e_tray_picture_is NeverIcon
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_check "$label: icon gone outside the corners" e2e_poll 6 e2e_not e2e_tray_visible
e2e_driver_quiet close || e2e_fail "$label: close found no window"
e2e_expect_eq "$(e2e_wait_exit app 10)" 0 "$label: exit code"

e2e_done
