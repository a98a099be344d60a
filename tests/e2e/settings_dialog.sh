#!/bin/bash
# The Settings dialog as a user works it: opened from the tray menu or by a
# double click on the icon, changed with the pointer and the keyboard, and
# closed with OK, Enter, Cancel or Esc. Only OK and Enter write the key, in
# its stored form: five values of type 0 (REG_NONE), 4 bytes each, least
# significant byte first, "dummy" a copy of "Never". Cancel and Esc leave the
# key as it was, absent included, and the next opening shows what is in force.
. "$(dirname "$0")/lib.sh"
e2e_init settings_dialog "$@"
e2e_start_x 800x600
e2e_prefix

TITLE=Settings
OK=1
CANCEL=2
SIZE_BOX=511
LAUNCH_BOX=512

# shown: the dialog's state as "Now Never CornerSize LaunchStart", the
# corners as the checked radio button's corner (551 + k, 561 + k; "none" when
# no button of the group is checked).
shown() {
    e2e_driver controls "$TITLE" | awk '
        $3 == 1 && $1 >= 550 && $1 <= 554 { now = $1 - 551 }
        $3 == 1 && $1 >= 560 && $1 <= 564 { never = $1 - 561 }
        $1 == 512 { launch = $3 }
        $1 == 511 { size = $4; gsub(/"/, "", size) }
        END { print (now == "" ? "none" : now), (never == "" ? "none" : never), size, launch }'
}

# stored NOW NEVER SIZE LAUNCH: the key's listing for these settings, sorted
# by name as regdump prints it.
stored() {
    local name value
    for name in CornerSize dummy LaunchStart Never Now; do
        case $name in
            Now) value=$1 ;;
            Never | dummy) value=$2 ;;
            CornerSize) value=$3 ;;
            LaunchStart) value=$4 ;;
        esac
        printf '%s 0 %02x000000\n' "$name" "$value"
    done
}

open_by() {
    case $1 in
        menu) e2e_open_menu && e2e_menu_choose down down return ;;
        double_click) e2e_tray_click 1 2 ;;
    esac
}

# act ACTION...: click:ID clicks a control, size:N types N into the size box.
act() {
    local action
    for action in "$@"; do
        case $action in
            click:*) e2e_click_control "$TITLE" "${action#click:}" ;;
            size:*) e2e_dialog_type "$TITLE" "$SIZE_BOX" "${action#size:}" ;;
        esac || return 1
    done
}

close_by() {
    case $1 in
        ok_button) e2e_click_control "$TITLE" "$OK" ;;
        enter) e2e_dialog_keys "$TITLE" Return ;;
        cancel_button) e2e_click_control "$TITLE" "$CANCEL" ;;
        escape) e2e_dialog_keys "$TITLE" Escape ;;
    esac
}

MIDDLE_X=$((E2E_SCREEN_W / 2))
MIDDLE_Y=$((E2E_SCREEN_H / 2))
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"

# Shown states and key contents are "Now Never CornerSize LaunchStart".
# 553 is "Bottom Left" and 554 "Bottom Right" for Sleep Now; picking the
# Sleep Never corner for Sleep Now moves Sleep Never aside (3 gives 2).
#
# opened by | shown at opening | user's actions | shown then | closed by | key after
CASES=(
    "menu|0 3 3 0|click:553 size:7 click:$LAUNCH_BOX|2 3 7 1|cancel_button|none"
    "double_click|0 3 3 0|click:554|3 2 3 0|escape|none"
    "menu|0 3 3 0||0 3 3 0|ok_button|0 3 3 0"
    "double_click|0 3 3 0|click:553 size:7 click:$LAUNCH_BOX|2 3 7 1|enter|2 3 7 1"
    "menu|2 3 7 1|click:554 size:50 click:$LAUNCH_BOX|3 2 50 0|escape|2 3 7 1"
    "double_click|2 3 7 1||2 3 7 1|ok_button|2 3 7 1"
)

for entry in "${CASES[@]}"; do
    IFS='|' read -r opener at_open actions before closer key <<<"$entry"
    label="$opener, ${actions:-no change}, $closer"
    e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
    open_by "$opener" || e2e_abort "$label: cannot reach the tray icon or its menu"
    e2e_wait_dialog "$TITLE" 5 || e2e_abort "$label: no Settings dialog"
    e2e_expect_eq "$(shown)" "$at_open" "$label: shown at opening"
    # shellcheck disable=SC2086
    act $actions || e2e_fail "$label: cannot work the controls"
    e2e_expect_eq "$(shown)" "$before" "$label: shown before closing"
    close_by "$closer" || e2e_fail "$label: cannot close the dialog"
    e2e_check "$label: dialog closed" e2e_poll 5 e2e_not e2e_driver_quiet dialog "$TITLE"
    if [ "$key" = none ]; then
        e2e_expect_eq "$(e2e_driver regdump)" "no key" "$label: no key"
    else
        # shellcheck disable=SC2086
        e2e_expect_eq "$(e2e_driver regdump)" "$(stored $key)" "$label: key holds $key"
    fi
done

e2e_check "Dozwell still running" e2e_running app
e2e_driver_quiet close
e2e_expect_eq "$(e2e_wait_exit app 10)" 0 "exit code"
e2e_done
