#!/bin/bash
# dozwell-check.exe under Wine, against the built Dozwell.exe: no check
# fails, each one that Wine cannot serve is a SKIP (the table below is what
# Wine 8 serves, measured), and the user's settings, screen saver, flag
# and cursor are as before the run: after a whole run, and after one that
# Ctrl+C ended in a Sleep Never visit. The run's log goes to CHECKER_LOG.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe
. "$(dirname "$0")/lib.sh"
e2e_init checker "$1" "$2"
[ -f "${3:-}" ] || e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe"
CHECKER=$(realpath "$3")
[ -n "${CHECKER_LOG:-}" ] && rm -f "$CHECKER_LOG"
e2e_start_x 800x600
e2e_prefix

# check | verdict under Wine 8
EXPECTED=(
    "start.icon SKIP"
    "start.hidden PASS"
    "start.dpi-awareness SKIP"
    "sleep-now.saver-starts SKIP"
    "sleep-now.input-ends-it SKIP"
    "sleep-never.flag-off PASS"
    "sleep-never.flag-back PASS"
    "sleep-never.display-request SKIP"
    "sleep-never.display-request-ends SKIP"
    "sleep-never.watching-off-ends-request SKIP"
    "no-saver.notice PASS"
    "no-saver.notice-topmost SKIP"
    "no-saver.no-closes-it PASS"
    "restart-manager.exit-code SKIP"
    "restart-manager.flag-back SKIP"
    "restart-manager.icon-gone SKIP"
    "exit.exit-code PASS"
    "exit.icon-gone SKIP"
    "exit.flag-back PASS"
    "explorer-restart.icon-back SKIP"
)

desktop_value() {
    WINEDEBUG=-all wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null | tr -d '\r' |
        grep -i -F "$1" || echo "$1 absent"
}

# Everything the checker may change, as one text.
user_state() {
    e2e_driver regdump
    desktop_value SCRNSAVE.EXE
    desktop_value ScreenSaverIsSecure
    desktop_value ScreenSaveActive
    echo "flag $(e2e_driver saver), X timeout $(e2e_saver_timeout), cursor $(e2e_driver cursor)"
}

# run_checker NAME: the checker in the background; its output in NAME.log
# as it comes, its process id in NAME.pid (for the Ctrl+C), its exit code in
# NAME.rc when it ends.
run_checker() {
    rm -f "$E2E_WORK/$1.rc" "$E2E_WORK/$1.pid"
    (
        WINEDEBUG=-all wine "$CHECKER" "$(winepath -w "$E2E_APP")" </dev/null >"$E2E_WORK/$1.out" \
            2>"$E2E_WORK/$1.err" &
        echo $! >"$E2E_WORK/$1.pid"
        wait $!
        echo $? >"$E2E_WORK/$1.rc"
    ) &
    E2E_STARTED+=($!)
    e2e_poll 5 test -s "$E2E_WORK/$1.pid" || e2e_abort "$1: the checker did not start"
}

# checker_log NAME: its output so far, without Windows' line ends.
checker_log() {
    tr -d '\r' 2>/dev/null <"$E2E_WORK/$1.out"
}

# The prefix has no scrnsave.scr; with a stand-in for Blank the Sleep Now
# check goes as far as Wine lets it.
cp "$E2E_DRIVER" "$WINEPREFIX/drive_c/windows/system32/scrnsave.scr"
# A user's own settings, with a value Dozwell does not know of, a secure
# screen saver, and a cursor somewhere.
for value in "Now 0 02000000" "Never 0 01000000" "CornerSize 0 07000000" "LaunchStart 0 00000000" \
    "Kept 1 6b65707400"; do
    # shellcheck disable=SC2086
    e2e_driver_quiet regset $value || e2e_abort "cannot write the settings key"
done
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaverIsSecure /t REG_SZ /d 1 /f \
    >/dev/null 2>>"$E2E_WORK/driver.err" || e2e_abort "cannot set ScreenSaverIsSecure"
xset s 600
e2e_mouse 123 234
before=$(user_state)
e2e_log "before: $(tr '\n' ';' <<<"$before")"

run_checker whole
rc=$(e2e_wait_exit whole 100) || e2e_abort "the checker still ran after 100 s"
checker_log whole >"$E2E_WORK/whole.log"
cat "$E2E_WORK/whole.log"
[ -n "${CHECKER_LOG:-}" ] && cp "$E2E_WORK/whole.log" "$CHECKER_LOG"
e2e_expect_eq "$rc" 0 "exit status"
closing=$(tail -n 1 "$E2E_WORK/whole.log")
e2e_expect_like "$closing" "dozwell-check: * passed, 0 failed, * skipped" "closing line"
for entry in "${EXPECTED[@]}"; do
    read -r check verdict <<<"$entry"
    seen=$(grep -E "^(PASS|FAIL|SKIP) $check(:|\$)" "$E2E_WORK/whole.log" | cut -d' ' -f1 | tr '\n' ' ')
    e2e_expect_eq "${seen% }" "$verdict" "$check"
done
e2e_expect_eq "$(grep -c -E '^(PASS|FAIL|SKIP) ' "$E2E_WORK/whole.log")" "${#EXPECTED[@]}" "one line per check"
e2e_expect_eq "$(user_state)" "$before" "everything put back after the run"
e2e_check "no Dozwell left running" e2e_not e2e_driver_quiet find

# Ctrl+C while Dozwell holds the screen saver off in the Sleep Never corner.
run_checker interrupted
in_corner() {
    checker_log interrupted | grep -q '^PASS sleep-never.flag-off'
}
e2e_poll 60 in_corner || e2e_abort "the interrupted run never reached the Sleep Never corner"
e2e_expect_eq "$(e2e_saver_timeout)" 0 "interrupted run: in the corner, the X screen saver off"
kill -INT "$(cat "$E2E_WORK/interrupted.pid")"
rc=$(e2e_wait_exit interrupted 15) || e2e_abort "the interrupted run still ran 15 s after Ctrl+C"
e2e_expect_eq "$rc" 130 "interrupted run: exit status"
e2e_expect_eq "$(checker_log interrupted | tail -n 1)" "dozwell-check: interrupted; everything put back" \
    "interrupted run: says so"
e2e_expect_eq "$(user_state)" "$before" "everything put back after Ctrl+C"
e2e_check "interrupted run: its Dozwell ended" e2e_not e2e_driver_quiet find
e2e_done
