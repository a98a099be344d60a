#!/bin/bash
# The menu's About item opens "About Dozwell" with the name and version and
# one OK button; Enter and Esc each close it, and Dozwell runs on.
. "$(dirname "$0")/lib.sh"
# The version that CMakeLists.txt names, passed on by ctest.
: "${DOZWELL_VERSION:?no DOZWELL_VERSION: run it with ctest -L wine}"
e2e_init about_dialog "$@"
e2e_start_x 800x600
e2e_prefix

TITLE="About Dozwell"

e2e_mouse $((E2E_SCREEN_W / 2)) $((E2E_SCREEN_H / 2))
e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"

for key in Return Escape; do
    label="closed with $key"
    { e2e_open_menu && e2e_menu_choose a; } || e2e_abort "$label: no tray menu"
    e2e_wait_dialog "$TITLE" 5 || e2e_abort "$label: no About box"
    controls=$(e2e_driver controls "$TITLE")
    e2e_expect_eq "$(grep -c "\"Dozwell ${DOZWELL_VERSION//./\\.}\"\$" <<<"$controls")" 1 "$label: shows Dozwell $DOZWELL_VERSION"
    e2e_expect_eq "$(grep -c ' Button ' <<<"$controls") $(grep -c '^1 Button 0 "OK"$' <<<"$controls")" \
        "1 1" "$label: one button, OK"
    e2e_dialog_keys "$TITLE" "$key" || e2e_fail "$label: cannot press $key"
    e2e_check "$label: closed" e2e_poll 5 e2e_not e2e_driver_quiet dialog "$TITLE"
    e2e_check "$label: Dozwell runs on" e2e_holds 1 e2e_running app
done

e2e_driver_quiet close
e2e_expect_eq "$(e2e_wait_exit app 10)" 0 "exit code"
e2e_done
