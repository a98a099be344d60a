#!/bin/bash
# dozwell-check.exe under Wine, against the built Dozwell.exe: no check
# fails, each gives the verdict the table of expected verdicts has for Wine 8
# (held against it by the checker's own comparer), and the user's settings,
# screen saver, its on/off setting and the cursor are as before the run:
# after a whole run; after one that stopped with exit code 2 because Dozwell
# could not be started; after one that Ctrl+C ended in a Sleep Never visit;
# and after one killed there (SIGKILL: nothing of it runs on, not even its
# Dozwell) once a second start has put back what its journal lists. The
# whole run's log goes to CHECKER_LOG.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED.txt
. "$(dirname "$0")/lib.sh"
e2e_init checker "$1" "$2"
if [ ! -f "${3:-}" ] || [ ! -f "${4:-}" ]; then
    e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED.txt"
fi
CHECKER=$(realpath "$3")
EXPECTED=$(realpath "$4")
[ -n "${CHECKER_LOG:-}" ] && rm -f "$CHECKER_LOG"
e2e_start_x 800x600
e2e_prefix

desktop_value() {
    WINEDEBUG=-all wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null | tr -d '\r' |
        grep -i -F "$1" || echo "$1 absent"
}

parent_key() {
    if WINEDEBUG=-all wine reg query 'HKCU\Software\Vantorell' >/dev/null 2>&1; then
        echo "HKCU\\Software\\Vantorell there"
    else
        echo "HKCU\\Software\\Vantorell absent"
    fi
}

# Everything the checker may change, as one text.
user_state() {
    parent_key
    e2e_driver regdump
    desktop_value SCRNSAVE.EXE
    desktop_value ScreenSaverIsSecure
    desktop_value ScreenSaveActive
    echo "flag $(e2e_driver saver), cursor $(e2e_driver cursor)"
    echo "X timeout $(e2e_saver_timeout)"
}

# The same without the X server's screen-saver timeout, which Windows does
# not have. Measured: Wine keeps the timeout to put back in the process that
# switched the screen saver off; a process that never saw it on puts back
# Wine's default, 900 s, though the flag it sets reads back on everywhere.
windows_state() {
    user_state | grep -v '^X timeout '
}

# The restore journal, in the prefix user's local application data.
journal_there() {
    compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Local/dozwell-check-journal.txt" >/dev/null
}

# run_checker NAME: the checker in the background; its output in NAME.out
# as it comes, its process id in NAME.pid (for the signals), its exit code
# in NAME.rc when it ends.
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

# in_sleep_never NAME: the run rests in the Sleep Never corner.
in_sleep_never() {
    checker_log "$1" | grep -q '^PASS sleep-never.flag-off'
}

# announced NAME: the run has begun its checks.
announced() {
    checker_log "$1" | grep -q '^dozwell-check: checking '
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
rc=$(e2e_wait_exit whole 120) || e2e_abort "the checker still ran after 120 s"
checker_log whole >"$E2E_WORK/whole.log"
cat "$E2E_WORK/whole.log"
[ -n "${CHECKER_LOG:-}" ] && cp "$E2E_WORK/whole.log" "$CHECKER_LOG"
e2e_expect_eq "$rc" 0 "exit status"
closing=$(tail -n 1 "$E2E_WORK/whole.log")
e2e_expect_like "$closing" "dozwell-check: * passed, 0 failed, * skipped" "closing line"
compared=$(WINEDEBUG=-all wine "$CHECKER" --compare "$(winepath -w "$EXPECTED")" \
    "$(winepath -w "$E2E_WORK/whole.log")" </dev/null 2>&1 | tr -d '\r')
e2e_expect_eq "$compared" "dozwell-check: the verdicts are as $(winepath -w "$EXPECTED") expects" \
    "each verdict as $(basename "$EXPECTED") has it"
e2e_expect_eq "$(user_state)" "$before" "everything put back after the run"
e2e_check "no Dozwell left running" e2e_not e2e_driver_quiet find
e2e_check "no restore journal left after the run" e2e_not journal_there

# A start that Windows refuses (as Smart App Control does, error 4551),
# stood in for by a file that is no program: exit code 2 and one sentence,
# no verdicts, nothing left changed.
mkdir -p "$E2E_WORK/refused"
printf 'not a program\r\n' >"$E2E_WORK/refused/Dozwell.exe"
WINEDEBUG=-all wine "$CHECKER" "$(winepath -w "$E2E_WORK/refused/Dozwell.exe")" </dev/null 2>/dev/null |
    tr -d '\r' >"$E2E_WORK/refused.log"
rc=${PIPESTATUS[0]}
e2e_expect_eq "$rc" 2 "refused start: exit status"
e2e_expect_like "$(tail -n 1 "$E2E_WORK/refused.log")" \
    "dozwell-check: Windows did not let the checker start *, so nothing of Dozwell could be checked" \
    "refused start: says so"
e2e_expect_eq "$(grep -c -E '^(PASS|FAIL|SKIP) ' "$E2E_WORK/refused.log")" 0 "refused start: no verdicts"
e2e_expect_eq "$(user_state)" "$before" "refused start: nothing left changed"
e2e_check "refused start: no restore journal left" e2e_not journal_there

# Ctrl+C while Dozwell holds the screen saver off in the Sleep Never corner.
run_checker interrupted
e2e_poll 90 in_sleep_never interrupted || e2e_abort "the interrupted run never reached the Sleep Never corner"
e2e_expect_eq "$(e2e_saver_timeout)" 0 "interrupted run: in the corner, the X screen saver off"
kill -INT "$(cat "$E2E_WORK/interrupted.pid")"
rc=$(e2e_wait_exit interrupted 15) || e2e_abort "the interrupted run still ran 15 s after Ctrl+C"
e2e_expect_eq "$rc" 130 "interrupted run: exit status"
e2e_expect_eq "$(checker_log interrupted | tail -n 1)" "dozwell-check: interrupted; everything put back" \
    "interrupted run: says so"
e2e_expect_eq "$(user_state)" "$before" "everything put back after Ctrl+C"
e2e_check "interrupted run: its Dozwell ended" e2e_not e2e_driver_quiet find
e2e_check "interrupted run: no restore journal left" e2e_not journal_there

# Killed in the Sleep Never corner, for a user who never had Dozwell: no
# settings key, nor the key above it. Nothing runs on, the journal stays,
# and the next start puts back what it lists before it goes on.
WINEDEBUG=-all wine reg delete 'HKCU\Software\Vantorell' /f >/dev/null 2>>"$E2E_WORK/driver.err" ||
    e2e_abort "cannot remove HKCU\\Software\\Vantorell"
newcomer=$(windows_state)
e2e_expect_eq "$(parent_key)" "HKCU\\Software\\Vantorell absent" "killed run: no Vantorell key before it"
run_checker killed
e2e_poll 90 in_sleep_never killed || e2e_abort "the killed run never reached the Sleep Never corner"
kill -KILL "$(cat "$E2E_WORK/killed.pid")"
rc=$(e2e_wait_exit killed 15) || e2e_abort "the killed run still ran 15 s after SIGKILL"
e2e_expect_eq "$rc" 137 "killed run: exit status"
e2e_check "killed run: its Dozwell ended with it" e2e_poll_not 5 e2e_driver_quiet find
left=$(windows_state)
e2e_log "left by the killed run: $(tr '\n' ';' <<<"$left")"
e2e_check "killed run: it left changes to put back" test "$left" != "$newcomer"
e2e_check "killed run: its restore journal stays" journal_there

# The next start: once it has said what it put back, Ctrl+C; whatever it
# changed since is put back by its own list, which began after the replay.
run_checker next
e2e_poll 30 announced next || e2e_abort "the next start did not get to its checks"
kill -INT "$(cat "$E2E_WORK/next.pid")"
e2e_wait_exit next 15 >/dev/null || e2e_abort "the next start still ran 15 s after Ctrl+C"
checker_log next >"$E2E_WORK/next.log"
e2e_check "next start: says it put back what the killed run left" \
    grep -q '^dozwell-check: an earlier run ended before it could put back what it changed' "$E2E_WORK/next.log"
e2e_check "next start: the settings key among them" \
    grep -q -F 'dozwell-check:   HKEY_CURRENT_USER\Software\Vantorell\Dozwell (removed: it was not there)' \
    "$E2E_WORK/next.log"
e2e_expect_eq "$(windows_state)" "$newcomer" "everything but the X timeout put back by the next start"
e2e_check "next start: no restore journal left" e2e_not journal_there
e2e_check "next start: no Dozwell left running" e2e_not e2e_driver_quiet find
e2e_done
