#!/bin/bash
# With no screen saver chosen (no SCRNSAVE.EXE under HKCU\Control Panel\Desktop,
# as in a Windows that never had one) the first start from the Sleep Now
# corner is followed by a notice, titled "Dozwell", with Yes and No; it comes
# once per run, and never while a screen saver is chosen. Yes opens the
# Screen Saver Settings through the system's control.exe, which the relay
# trace shows.
. "$(dirname "$0")/lib.sh"
e2e_init screen_saver_notice "$@"
e2e_start_x 800x600
e2e_prefix
e2e_relay_include "user32.DefWindowProcA;shell32.ShellExecuteA;user32.MessageBoxA"

TITLE=Dozwell
MIDDLE_X=$((E2E_SCREEN_W / 2))
MIDDLE_Y=$((E2E_SCREEN_H / 2))
SAVER_START="$(e2e_relay_call user32.DefWindowProcA)[0-9A-Fa-f]+,00000112,0000f140,00000000\)"
SETTINGS_OPENED='Call shell32\.ShellExecuteA\(.*control\.exe.*desk\.cpl,,@screensaver'
# MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST, the type being
# the last argument. Wine draws a topmost box like any other.
NOTICE_TYPE='Call user32\.MessageBoxA\(.*,00050044\) ret='

notice_open() {
    e2e_driver_quiet dialog "$TITLE"
}

# visit NAME STARTS: rest in the Sleep Now corner until the screen saver has
# been asked to start STARTS times in all, then leave.
visit() {
    e2e_mouse 0 0
    e2e_poll 4 e2e_relay_count_is "$1" "$SAVER_START" "$2" || e2e_fail "$1: no start $2"
    e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
}

end_run() {
    e2e_driver_quiet close || e2e_fail "$1: close found no window"
    e2e_expect_eq "$(e2e_wait_exit "$1" 10)" 0 "$1: exit code"
}

e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_no_screen_saver || e2e_abort "cannot remove SCRNSAVE.EXE"

label="none chosen, No"
WINEDEBUG=-all,+relay e2e_start_dozwell app1
visit app1 1
e2e_check "$label: the notice" e2e_wait_dialog "$TITLE" 3
controls=$(e2e_driver controls "$TITLE")
e2e_expect_eq "$(grep -c -F 'Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.' \
    <<<"$controls") $(grep -c -F 'Open the Screen Saver Settings now?"' <<<"$controls")" "1 1" "$label: its text"
e2e_expect_eq "$(grep -c -E '^6 Button 0 "&Yes"$' <<<"$controls") $(grep -c -E '^7 Button 0 "&No"$' <<<"$controls")" \
    "1 1" "$label: Yes and No"
e2e_expect_eq "$(e2e_relay_count app1 "$NOTICE_TYPE")" 1 "$label: a box in front of every window, brought forward"
e2e_shot notice >/dev/null
e2e_click_control "$TITLE" 7 || e2e_fail "$label: cannot click No"
e2e_check "$label: closed" e2e_poll 3 e2e_not notice_open
# Wine takes a moment to end the box; a tick in the middle ends the visit.
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_expect_picture 5 ActiveIcon "$label: the visit over"
visit app1 2
e2e_check "$label: a second start, no second notice" e2e_holds 3 e2e_not notice_open
e2e_expect_eq "$(e2e_relay_count app1 "$SETTINGS_OPENED")" 0 "$label: nothing opened"
end_run app1

label="none chosen, Yes"
WINEDEBUG=-all,+relay e2e_start_dozwell app2
visit app2 1
e2e_wait_dialog "$TITLE" 3 || e2e_fail "$label: no notice"
e2e_click_control "$TITLE" 6 || e2e_fail "$label: cannot click Yes"
e2e_check "$label: the Screen Saver Settings opened" e2e_poll 3 e2e_relay_count_is app2 "$SETTINGS_OPENED" 1
e2e_check "$label: Dozwell runs on" e2e_holds 1 e2e_running app2
end_run app2

label="one chosen"
e2e_choose_screen_saver || e2e_abort "cannot set SCRNSAVE.EXE"
WINEDEBUG=-all,+relay e2e_start_dozwell app3
visit app3 1
e2e_check "$label: no notice" e2e_holds 3 e2e_not notice_open
end_run app3

e2e_done
