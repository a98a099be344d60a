#!/bin/bash
# dozwell-check.exe killed, and put back. At each phase of a run (its start,
# Sleep Now's changes to the profile, Settings once Dozwell's own OK wrote
# the key, a Sleep Never visit, No Saver's), the
# checker and its watcher are killed at once (SIGKILL), as a log-off ends
# them; then the RunOnce entry's command, read from the registry, runs as
# the next sign-in runs it, the value deleted only once the command has run
# successfully. Everything is back each time: what the checker may change,
# and the whole of HKEY_CURRENT_USER as reg exports it, with no RunOnce key
# where there was none. Then a kill of the checker alone, which its watcher
# puts back at once, without a sign-in; and a kill after which the folder
# the checker was started from is deleted before the sign-in.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/checker_lib.sh"
e2e_init checker_kills "$1" "$2"
checker_init "${3:-}"
e2e_start_x 800x600
e2e_prefix
checker_user
before=$(windows_state)
exported=$(hkcu_export)
e2e_log "before: $(tr '\n' ';' <<<"$before")"
e2e_expect_eq "$(runonce_key)" "RunOnce key absent" "no RunOnce key before"

# The phase a run has reached, as its log and the registry tell it.
started() {
    [ -n "$(runonce_command)" ] && journal_there && watcher_running
}
blank_chosen() {
    desktop_value SCRNSAVE.EXE | grep -q -F "$BLANK"
}
none_chosen() {
    [ "$(desktop_value SCRNSAVE.EXE)" = "SCRNSAVE.EXE absent" ]
}
sleep_never() {
    in_sleep_never "$1"
}
# Dozwell's own OK has written the settings the Settings part asked of it.
settings_stored() {
    e2e_driver regdump | grep -q '^CornerSize 0 2a000000$'
}

# everything_back NAME: as the user had it, and nothing of the checker's
# left but its copy, which ran the put-back.
everything_back() {
    e2e_expect_eq "$(windows_state)" "$before" "$1: everything put back"
    e2e_expect_eq "$(hkcu_export)" "$exported" "$1: all of HKEY_CURRENT_USER as before, no RunOnce key"
    e2e_check "$1: no restore journal left" e2e_not journal_there
    e2e_check "$1: no Dozwell left running" e2e_not e2e_driver_quiet find
    e2e_check "$1: no watcher left running" e2e_not watcher_running
}

# killed_at NAME PARTS CONDITION: a run of PARTS logged off once CONDITION
# holds, then put back at the next sign-in.
killed_at() {
    local name=$1 parts=$2 condition=$3
    run_checker "$name" --only "$parts"
    e2e_poll 60 "$condition" "$name" || e2e_abort "$name: the run never reached its phase"
    log_off "$name"
    e2e_check "$name: its restore journal stays" journal_there
    e2e_expect_eq "$(runonce_command)" "\"$(winepath -w "$(checker_folder)")\\dozwell-check.exe\" --put-back" \
        "$name: its RunOnce entry stays, naming the checker's copy"
    sign_in "$name-signin"
    e2e_expect_eq "$(cat "$E2E_WORK/$name-signin.rc")" 0 "$name: the put-back's exit status"
    e2e_check "$name: says it put back what the killed run left" grep -q \
        '^dozwell-check: an earlier run ended before it could put back what it changed' "$E2E_WORK/$name-signin.log"
    e2e_check "$name: and what it read back" grep -q '^dozwell-check:   put back: .*, as before the run$' \
        "$E2E_WORK/$name-signin.log"
    everything_back "$name"
}

killed_at start start started
killed_at sleep-now sleep-now blank_chosen
killed_at settings settings settings_stored
killed_at sleep-never sleep-never sleep_never
killed_at no-saver no-saver none_chosen
e2e_check "the put-back's copy stays after the sign-in, and only it" test "$(ls "$(checker_folder)")" = dozwell-check.exe

# Killed from Task Manager in the Sleep Never corner: the watcher, outside
# the job, puts everything back at once, in this sign-in.
run_checker watched --only sleep-never
e2e_poll 60 in_sleep_never watched || e2e_abort "watched: the run never reached the Sleep Never corner"
e2e_check "watched: its watcher runs" watcher_running
e2e_expect_eq "$(e2e_saver_timeout)" 0 "watched: in the corner, the X screen saver off"
kill -KILL "$(cat "$E2E_WORK/watched.pid")"
rc=$(e2e_wait_exit watched 15) || e2e_abort "watched: the run still ran 15 s after SIGKILL"
e2e_expect_eq "$rc" 137 "watched: killed"
e2e_check "watched: the watcher puts it back within 15 s" e2e_poll 15 e2e_not journal_there
e2e_check "watched: the watcher ends" e2e_poll 5 e2e_not watcher_running
e2e_check "watched: says so" grep -q -F \
    'dozwell-check: the checker ended without putting back what it changed; its watcher went through' \
    "$E2E_WORK/watched.out"
everything_back watched

# Killed, then the folder the checker was started from deleted before the
# sign-in: the entry runs the copy beside the journal.
mkdir -p "$E2E_WORK/download"
cp "$CHECKER" "$E2E_WORK/download/dozwell-check.exe"
run_checker downloaded --from "$E2E_WORK/download/dozwell-check.exe" --only sleep-never
e2e_poll 60 in_sleep_never downloaded || e2e_abort "downloaded: the run never reached the Sleep Never corner"
log_off downloaded
rm -r "$E2E_WORK/download"
sign_in downloaded-signin
e2e_expect_eq "$(cat "$E2E_WORK/downloaded-signin.rc")" 0 "downloaded: the put-back's exit status"
everything_back downloaded
e2e_done
