#!/bin/bash
# dozwell-check.exe under Wine, against the built Dozwell.exe: no check
# fails, each gives the verdict the table of expected verdicts has for the
# Wine it runs under (held against it by the checker's own comparer), and the user's settings,
# screen saver, its on/off setting, the cursor and the RunOnce key are as
# before the run: after a whole run; after one that stopped with exit code 2
# because Dozwell could not be started; after one that Ctrl+C ended in a
# Sleep Never visit; and after one killed there (SIGKILL: nothing of it runs
# on, not even its Dozwell) once the command its RunOnce entry leaves for the
# next sign-in has run, as that sign-in would run it. Then the same kill with
# a user who changes things before that sign-in: what the user changed is
# kept. The whole run's log goes to CHECKER_LOG.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED-FOLDER,
# whose wine-N.txt is the table for Wine N.
. "$(dirname "$0")/lib.sh"
e2e_init checker "$1" "$2"
if [ ! -f "${3:-}" ] || [ ! -d "${4:-}" ]; then
    e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED-FOLDER"
fi
CHECKER=$(realpath "$3")
wine_version=$(wine --version)
EXPECTED=$(realpath "$4")/wine-$(sed -n 's/^wine-\([0-9]*\).*/\1/p' <<<"$wine_version").txt
[ -f "$EXPECTED" ] || e2e_abort "no table of expected verdicts for $wine_version: $EXPECTED"
e2e_log "$wine_version: the verdicts of $(basename "$EXPECTED")"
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

RUNONCE='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'

# The command of the checker's RunOnce entry, empty without one.
runonce_command() {
    WINEDEBUG=-all wine reg query "$RUNONCE" /v dozwell-check 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *dozwell-check *REG_SZ *//p'
}

# Everything the checker may change, as one text.
user_state() {
    parent_key
    echo "RunOnce: $(runonce_command)"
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

# run_checker NAME [OPTION...]: the checker in the background; its output in
# NAME.out as it comes, its process id in NAME.pid (for the signals), its
# exit code in NAME.rc when it ends.
run_checker() {
    local name=$1
    shift
    rm -f "$E2E_WORK/$name.rc" "$E2E_WORK/$name.pid"
    (
        WINEDEBUG=-all wine "$CHECKER" "$@" "$(winepath -w "$E2E_APP")" </dev/null >"$E2E_WORK/$name.out" \
            2>"$E2E_WORK/$name.err" &
        echo $! >"$E2E_WORK/$name.pid"
        wait $!
        echo $? >"$E2E_WORK/$name.rc"
    ) &
    E2E_STARTED+=($!)
    e2e_poll 5 test -s "$E2E_WORK/$name.pid" || e2e_abort "$name: the checker did not start"
}

# sign_in NAME: what the next sign-in does with the RunOnce entry: Windows
# deletes the value, then runs its command line. Its output in NAME.log.
sign_in() {
    local command
    command=$(runonce_command)
    [ -n "$command" ] || e2e_abort "$1: no RunOnce entry to run"
    WINEDEBUG=-all wine reg delete "$RUNONCE" /v dozwell-check /f >/dev/null 2>>"$E2E_WORK/driver.err" ||
        e2e_abort "$1: cannot delete the RunOnce entry"
    # A Windows command line of a quoted path and plain words.
    local words
    eval "words=($command)"
    e2e_log "$1: runs ${words[*]}"
    WINEDEBUG=-all timeout 90 wine "${words[@]}" </dev/null 2>"$E2E_WORK/$1.err" | tr -d '\r' >"$E2E_WORK/$1.log"
    echo "${PIPESTATUS[0]}" >"$E2E_WORK/$1.rc"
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

run_checker whole --soak 120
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
# The run's verdicts in the list's own form, as the workflow uploads them
# where a runner differs: taken for the list, they are as it expects.
WINEDEBUG=-all wine "$CHECKER" --observed "$(winepath -w "$E2E_WORK/whole.log")" </dev/null 2>/dev/null |
    tr -d '\r' >"$E2E_WORK/observed.txt"
compared=$(WINEDEBUG=-all wine "$CHECKER" --compare "$(winepath -w "$E2E_WORK/observed.txt")" \
    "$(winepath -w "$E2E_WORK/whole.log")" </dev/null 2>&1 | tr -d '\r')
e2e_expect_like "$compared" "dozwell-check: the verdicts are as * expects" "the observed list, taken for the list"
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
# and so does the RunOnce entry; the next sign-in puts back what the journal
# lists and removes the entry.
WINEDEBUG=-all wine reg delete 'HKCU\Software\Vantorell' /f >/dev/null 2>>"$E2E_WORK/driver.err" ||
    e2e_abort "cannot remove HKCU\\Software\\Vantorell"
newcomer=$(windows_state)
e2e_expect_eq "$(parent_key)" "HKCU\\Software\\Vantorell absent" "killed run: no Vantorell key before it"

# kill_in_sleep_never NAME: a run of the Sleep Now check, which changes the
# profile's screen-saver values, and the Sleep Never check, killed while
# Dozwell holds the screen saver off there.
kill_in_sleep_never() {
    run_checker "$1" --only sleep-now,sleep-never
    e2e_poll 60 in_sleep_never "$1" || e2e_abort "$1: the run never reached the Sleep Never corner"
    kill -KILL "$(cat "$E2E_WORK/$1.pid")"
    rc=$(e2e_wait_exit "$1" 15) || e2e_abort "$1: the run still ran 15 s after SIGKILL"
    e2e_expect_eq "$rc" 137 "$1: exit status"
    e2e_check "$1: its Dozwell ended with it" e2e_poll_not 5 e2e_driver_quiet find
    e2e_check "$1: its restore journal stays" journal_there
    e2e_expect_eq "$(runonce_command)" "\"$(winepath -w "$CHECKER")\" --put-back" "$1: its RunOnce entry stays"
}

kill_in_sleep_never killed
left=$(windows_state)
e2e_log "left by the killed run: $(tr '\n' ';' <<<"$left")"
e2e_check "killed run: it left changes to put back" test "$(grep -v '^RunOnce: ' <<<"$left")" != \
    "$(grep -v '^RunOnce: ' <<<"$newcomer")"
sign_in signin
e2e_expect_eq "$(cat "$E2E_WORK/signin.rc")" 0 "sign-in: the put-back's exit status"
e2e_check "sign-in: says it put back what the killed run left" \
    grep -q '^dozwell-check: an earlier run ended before it could put back what it changed' "$E2E_WORK/signin.log"
e2e_check "sign-in: the settings key among them" \
    grep -q -F 'dozwell-check:   HKEY_CURRENT_USER\Software\Vantorell\Dozwell (removed: it was not there)' \
    "$E2E_WORK/signin.log"
e2e_expect_eq "$(windows_state)" "$newcomer" "everything but the X timeout put back at the next sign-in"
e2e_check "sign-in: no restore journal left" e2e_not journal_there
e2e_check "sign-in: no Dozwell left running" e2e_not e2e_driver_quiet find

# The same kill, then before the next sign-in the user switches the screen
# saver off in the profile and sets Dozwell up (a corner size of 9): both
# are the user's now and stay; the rest goes back.
kill_in_sleep_never changed
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveActive /t REG_SZ /d 0 /f \
    >/dev/null 2>>"$E2E_WORK/driver.err" || e2e_abort "cannot set ScreenSaveActive"
e2e_driver_quiet regset CornerSize 0 09000000 || e2e_abort "cannot write CornerSize"
users=$(e2e_driver regdump)
sign_in resigned
e2e_log "the put-back said: $(tr '\n' ';' <<<"$(cat "$E2E_WORK/resigned.log")")"
e2e_expect_eq "$(cat "$E2E_WORK/resigned.rc")" 0 "changed since: the put-back's exit status"
e2e_expect_eq "$(desktop_value ScreenSaveActive)" "    ScreenSaveActive    REG_SZ    0" \
    "changed since: the user's ScreenSaveActive kept"
e2e_expect_eq "$(e2e_driver regdump)" "$users" "changed since: the user's Dozwell settings kept"
e2e_check "changed since: says it left ScreenSaveActive" grep -q -F \
    'dozwell-check: left as it is: HKEY_CURRENT_USER\Control Panel\Desktop ScreenSaveActive, as it holds "0" where the checker left "1"' \
    "$E2E_WORK/resigned.log"
e2e_check "changed since: says it left the settings key" grep -q -F \
    'dozwell-check: left as it is: HKEY_CURRENT_USER\Software\Vantorell\Dozwell, as the checker made it, and it holds values now that the checker did not write (CornerSize)' \
    "$E2E_WORK/resigned.log"
e2e_expect_eq "$(desktop_value ScreenSaverIsSecure)" "$(grep ScreenSaverIsSecure <<<"$newcomer")" \
    "changed since: ScreenSaverIsSecure put back"
e2e_expect_eq "$(tail -n 1 <<<"$(windows_state)")" "$(tail -n 1 <<<"$newcomer")" \
    "changed since: the flag and the cursor put back"
e2e_expect_eq "$(runonce_command)" "" "changed since: no RunOnce entry left"
e2e_check "changed since: no restore journal left" e2e_not journal_there
e2e_done
