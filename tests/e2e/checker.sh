#!/bin/bash
# dozwell-check.exe under Wine, against the built Dozwell.exe: no check
# fails, each gives the verdict the table of expected verdicts has for the
# Wine it runs under (held against it by the checker's own comparer), and the user's settings,
# screen saver, its on/off setting, the cursor and the RunOnce key are as
# before the run, and so is the whole of HKEY_CURRENT_USER as reg exports
# it: after a whole run, whose watcher ends with it and whose journal and
# copy go; after one that stopped with exit code 2 because Dozwell could not
# be started; and after one that Ctrl+C ended in a Sleep Never visit. Kills
# and what puts them back are checker_kills.sh's and checker_journal.sh's.
# The whole run's log goes to CHECKER_LOG.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED-FOLDER,
# whose wine-N.txt is the table for Wine N.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/checker_lib.sh"
e2e_init checker "$1" "$2"
checker_init "${3:-}"
[ -d "${4:-}" ] || e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe EXPECTED-FOLDER"
wine_version=$(wine --version)
EXPECTED=$(realpath "$4")/wine-$(sed -n 's/^wine-\([0-9]*\).*/\1/p' <<<"$wine_version").txt
[ -f "$EXPECTED" ] || e2e_abort "no table of expected verdicts for $wine_version: $EXPECTED"
e2e_log "$wine_version: the verdicts of $(basename "$EXPECTED")"
[ -n "${CHECKER_LOG:-}" ] && rm -f "$CHECKER_LOG"
e2e_start_x 800x600
e2e_prefix

# compared LIST: what the checker says of the run's log held against LIST.
compared() {
    WINEDEBUG=-all wine "$CHECKER" --compare "$(winepath -w "$1")" "$(winepath -w "$E2E_WORK/whole.log")" \
        </dev/null 2>&1 | tr -d '\r'
}

checker_user
before=$(user_state)
exported=$(hkcu_export)
e2e_log "before: $(tr '\n' ';' <<<"$before")"

run_checker whole --soak 120
rc=$(e2e_wait_exit whole 420) || e2e_abort "the checker still ran after 420 s"
checker_log whole >"$E2E_WORK/whole.log"
cat "$E2E_WORK/whole.log"
[ -n "${CHECKER_LOG:-}" ] && cp "$E2E_WORK/whole.log" "$CHECKER_LOG"
e2e_expect_eq "$rc" 0 "exit status"
closing=$(tail -n 1 "$E2E_WORK/whole.log")
e2e_expect_like "$closing" "dozwell-check: * passed, 0 failed, * skipped" "closing line"
e2e_expect_eq "$(compared "$EXPECTED")" "dozwell-check: the verdicts are as $(winepath -w "$EXPECTED") expects" \
    "each verdict as $(basename "$EXPECTED") has it"
# The run's verdicts in the list's own form, as the workflow uploads them
# where a runner differs: taken for the list, they are as it expects.
WINEDEBUG=-all wine "$CHECKER" --observed "$(winepath -w "$E2E_WORK/whole.log")" </dev/null 2>/dev/null |
    tr -d '\r' >"$E2E_WORK/observed.txt"
e2e_expect_like "$(compared "$E2E_WORK/observed.txt")" "dozwell-check: the verdicts are as * expects" "the observed list, taken for the list"
e2e_expect_eq "$(user_state)" "$before" "everything put back after the run"
e2e_expect_eq "$(hkcu_export)" "$exported" "all of HKEY_CURRENT_USER as before the run"
e2e_check "no Dozwell left running" e2e_not e2e_driver_quiet find
e2e_check "its watcher ended with it" e2e_not watcher_running
e2e_check "no restore journal left after the run" e2e_not journal_there
e2e_check "no copy of the checker left after the run" e2e_not copy_there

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
e2e_check "refused start: its watcher ended with it" e2e_not watcher_running

# A folder named where Dozwell.exe should be: said as it is, nothing changed.
said=$(WINEDEBUG=-all wine "$CHECKER" "$(winepath -w "$E2E_WORK/refused")" </dev/null 2>/dev/null | tr -d '\r')
e2e_expect_eq "$said" "dozwell-check: $(winepath -w "$E2E_WORK/refused") is a folder; name the Dozwell.exe in it, such as $(winepath -w "$E2E_WORK/refused")\\Dozwell.exe" \
    "a folder for Dozwell.exe: says so"

# Ctrl+C while Dozwell holds the screen saver off in the Sleep Never corner.
run_checker interrupted --only sleep-never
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
e2e_check "interrupted run: its watcher ended with it" e2e_not watcher_running
e2e_expect_eq "$(hkcu_export)" "$exported" "interrupted run: all of HKEY_CURRENT_USER as before"

e2e_done
