#!/bin/bash
# The menu's "Dozwell Active" item switches watching off and on, and the tray
# shows it: InactiveIcon (a yellow question mark) and the tip "Dozwell
# Inactive" while off, ActiveIcon (a yellow exclamation mark) and "Dozwell
# Active" while on; while off, the ticks outside the corners leave the
# picture alone. Exit removes the icon and ends the process with code 0.
. "$(dirname "$0")/lib.sh"
e2e_init active_toggle "$@"
e2e_start_x 800x600
e2e_prefix

e2e_mouse $((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2))
e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
e2e_expect_picture 3 ActiveIcon "ActiveIcon at start"
e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Active" "tip at start"

# picture and tip after choosing the item
STEPS=(
    "InactiveIcon|Dozwell Inactive"
    "ActiveIcon|Dozwell Active"
)

for entry in "${STEPS[@]}"; do
    IFS='|' read -r picture tip <<<"$entry"
    label="Dozwell Active chosen, now $tip"
    # shellcheck disable=SC2086
    { e2e_open_menu && e2e_menu_choose $E2E_MENU_ACTIVE; } || e2e_abort "$label: no tray menu"
    e2e_check "$label: menu closed" e2e_poll 3 e2e_not e2e_driver_quiet menu
    e2e_expect_picture 3 "$picture" "$label: $picture shown"
    # Two ticks in the middle of the screen, which would put ActiveIcon back
    # if watching were still on.
    e2e_check "$label: $picture stays" e2e_holds 2.5 e2e_tray_picture_is "$picture"
    e2e_expect_eq "$(e2e_tray_tip)" "$tip" "$label: tip"
done

# shellcheck disable=SC2086
{ e2e_open_menu && e2e_menu_choose $E2E_MENU_EXIT; } || e2e_abort "Exit: no tray menu"
rc=$(e2e_wait_exit app 10) || e2e_abort "Exit: still running 10 s later"
e2e_expect_eq "$rc" 0 "Exit: exit code"
e2e_check "Exit: tray icon gone, tray window unmapped" e2e_poll 6 e2e_not e2e_tray_visible
e2e_done
