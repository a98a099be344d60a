#!/bin/bash
# dozwell-check.exe's restore journal, taken from real runs that a log-off
# ended: states that a kill between two steps of one change leaves, set up
# by hand from what the journal lists, are each the checker's own and go
# back; what the user changed between the kill and the next sign-in stays,
# and the put-back says so, with the type; and a journal with one digit
# flipped, or naming a key the checker never changes with its checksum made
# right, is refused with what to do, nothing written and the journal kept,
# by --put-back and by the checker itself.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/checker_lib.sh"
e2e_init checker_journal "$1" "$2"
checker_init "${3:-}"
command -v python3 >/dev/null || e2e_abort "python3 is missing"
e2e_start_x 800x600
e2e_prefix
checker_user
before=$(windows_state)
settings=$(e2e_driver regdump)
e2e_log "before: $(tr '\n' ';' <<<"$before")"

SETTINGS='HKCU\Software\Vantorell\Dozwell'

# journal_values FILE KEY STATE: the values that FILE's journal lists for
# KEY's STATE (was, from or to), in their order, as NAME TYPE HEX.
journal_values() {
    KEY="key	$2" STATE=$3 awk -F '\t' '
        $0 == ENVIRON["KEY"] { inkey = 1; next }
        inkey && /^[a-z]/ { if (listing) exit; if ($1 == ENVIRON["STATE"]) listing = 1; next }
        inkey && listing { print $2, $3, substr($4, 2) }
    ' "$1"
}

# settings_hold "NAME TYPE HEX"...: the settings key holds exactly those.
settings_hold() {
    e2e_driver_quiet regdelete
    # The key made empty: Wine's reg add would give it a default value.
    e2e_driver_quiet regset made 0 - && WINEDEBUG=-all wine reg delete "$SETTINGS" /v made /f >/dev/null \
        2>>"$E2E_WORK/driver.err" || e2e_abort "cannot make the settings key empty"
    local value
    for value in "$@"; do
        # shellcheck disable=SC2086
        e2e_driver_quiet regset $value || e2e_abort "cannot write $value"
    done
}

# torn NAME JOURNAL: the journal put back in place as the kill left it, and
# the state set up before this call put back by hand: all of it back.
torn() {
    journal_put "$2"
    put_back "$1"
    e2e_expect_eq "$(cat "$E2E_WORK/$1.rc")" 0 "$1: the put-back's exit status"
    e2e_check "$1: says what it read back" grep -q '^dozwell-check:   put back: .*, as before the run$' \
        "$E2E_WORK/$1.log"
    e2e_check "$1: leaves nothing alone" e2e_not grep -q 'left as it is' "$E2E_WORK/$1.log"
    e2e_expect_eq "$(windows_state)" "$before" "$1: everything as before the run"
    e2e_check "$1: no restore journal left" e2e_not journal_there
}

# A run of the start alone, logged off once it has given the settings key
# a first start's values: its journal lists that change, from the user's
# values to those.
run_checker first --only start
listed() {
    journal_there && grep -q -x -F "key	Software\\Vantorell\\Dozwell" "$(journal_file)" && watcher_running &&
        e2e_driver regdump | grep -q '^dummy '
}
e2e_poll 30 listed || e2e_abort "first: the settings key was never given a first start's values"
log_off first
cp "$(journal_file)" "$E2E_WORK/first.journal"
mapfile -t users < <(journal_values "$E2E_WORK/first.journal" 'Software\Vantorell\Dozwell' from)
mapfile -t firsts < <(journal_values "$E2E_WORK/first.journal" 'Software\Vantorell\Dozwell' to)
# In the registry's order, which is Wine's, not the order they were written in.
e2e_expect_eq "$(printf '%s\n' "${users[@]}" | sort)" "$(sort <<<"$settings")" \
    "the journal lists the user's values, which the change deletes"
e2e_expect_eq "${firsts[*]}" "dummy 0 03000000 Never 0 03000000 Now 0 00000000 CornerSize 0 03000000 LaunchStart 0 00000000" \
    "and a first start's, in the order it writes them"

# Cut after the change's second step: two of the user's values deleted.
settings_hold "${users[@]:2}"
torn two-deleted "$E2E_WORK/first.journal"
# Cut after the last of the user's values went: the key empty.
settings_hold
torn all-deleted "$E2E_WORK/first.journal"
# Cut after two of a first start's values were written.
settings_hold "${firsts[@]:0:2}"
torn two-written "$E2E_WORK/first.journal"

# A run of Sleep Now and No Saver, logged off once No Saver took the
# screen saver away: the user's screen saver went from theirs to Blank,
# then from Blank to none.
run_checker second --only sleep-now,no-saver
taken_away() {
    [ "$(desktop_value SCRNSAVE.EXE)" = "SCRNSAVE.EXE absent" ] && watcher_running
}
e2e_poll 90 taken_away || e2e_abort "second: the run never took the screen saver away"
log_off second
cp "$(journal_file)" "$E2E_WORK/second.journal"

# Before the next sign-in the user switches the screen saver off in the
# profile and sets Dozwell up (a corner size of 9): both are the user's,
# stay and are told; the rest goes back.
desktop_set ScreenSaveActive 0
e2e_driver_quiet regset CornerSize 0 09000000 || e2e_abort "cannot write CornerSize"
sign_in changed
e2e_log "the put-back said: $(tr '\n' ';' <"$E2E_WORK/changed.log")"
e2e_expect_eq "$(cat "$E2E_WORK/changed.rc")" 0 "changed since: the put-back's exit status"
e2e_expect_eq "$(desktop_value ScreenSaveActive)" "    ScreenSaveActive    REG_SZ    0" \
    "changed since: the user's ScreenSaveActive kept"
e2e_check "changed since: says it left ScreenSaveActive, with the types" grep -q -F \
    'dozwell-check:   left as it is: HKEY_CURRENT_USER\Control Panel\Desktop ScreenSaveActive: it holds "0" (REG_SZ) where the checker left "1" (REG_SZ)' \
    "$E2E_WORK/changed.log"
e2e_check "changed since: says it left the settings key" grep -q -F \
    'dozwell-check:   left as it is: HKEY_CURRENT_USER\Software\Vantorell\Dozwell: it holds values that no step of the checker'"'"'s wrote (CornerSize 09 00 00 00 (REG_NONE))' \
    "$E2E_WORK/changed.log"
e2e_expect_eq "$(desktop_value SCRNSAVE.EXE)" "$(grep SCRNSAVE.EXE <<<"$before")" \
    "changed since: the user's own screen saver put back"
e2e_expect_eq "$(runonce_command)" "" "changed since: no RunOnce entry left"
e2e_check "changed since: no restore journal left" e2e_not journal_there
users_now=$(windows_state)

# The kill came before No Saver's step: Blank still chosen. That is a state
# of the checker's too, and the user's own screen saver comes back.
desktop_set SCRNSAVE.EXE "$BLANK"
journal_put "$E2E_WORK/second.journal"
put_back blank-left
e2e_expect_eq "$(cat "$E2E_WORK/blank-left.rc")" 0 "Blank left: the put-back's exit status"
e2e_check "Blank left: says so" grep -q -F \
    "dozwell-check:   put back: HKEY_CURRENT_USER\\Control Panel\\Desktop SCRNSAVE.EXE, which reads \"$MINE\" (REG_SZ), as before the run" \
    "$E2E_WORK/blank-left.log"
e2e_expect_eq "$(windows_state)" "$users_now" "Blank left: the user's screen saver back, the user's changes kept"

# refused NAME JOURNAL-TEXT-FILE WORDS: that journal refused, with WORDS,
# by --put-back and by a run of the checker, with nothing written and the
# journal kept as it was.
refused() {
    journal_put "$2"
    local exported
    exported=$(hkcu_export)
    put_back "$1"
    e2e_expect_eq "$(cat "$E2E_WORK/$1.rc")" 2 "$1: the put-back's exit status"
    e2e_check "$1: says why and what to do" grep -q -F "cannot be trusted, as $3, so nothing was put back from it and it is kept as it is" \
        "$E2E_WORK/$1.log"
    e2e_check "$1: says what to do" grep -q -F 'then delete the journal' "$E2E_WORK/$1.log"
    e2e_check "$1: the journal kept as it was" cmp -s "$2" "$(journal_file)"
    e2e_expect_eq "$(hkcu_export)" "$exported" "$1: nothing written"
    WINEDEBUG=-all timeout 60 wine "$CHECKER" --only start "$(winepath -w "$E2E_APP")" </dev/null 2>/dev/null |
        tr -d '\r' >"$E2E_WORK/$1-run.log"
    e2e_expect_eq "${PIPESTATUS[0]}" 2 "$1: the checker does not run"
    e2e_check "$1: and says why" grep -q -F "cannot be trusted, as $3" "$E2E_WORK/$1-run.log"
    e2e_check "$1: the journal still kept" cmp -s "$2" "$(journal_file)"
    e2e_expect_eq "$(hkcu_export)" "$exported" "$1: still nothing written"
}

# One hex digit of ScreenSaverIsSecure's earlier value flipped: "1" read as "9".
python3 - "$E2E_WORK/second.journal" "$E2E_WORK/flipped.journal" <<'EOF'
import sys
text = open(sys.argv[1], "rb").read()
head = b"value\tControl Panel\\Desktop\tScreenSaverIsSecure\nwas\t1\tx3"
at = text.index(head + b"1") + len(head)
open(sys.argv[2], "wb").write(text[:at] + b"9" + text[at + 1:])
EOF
refused flipped "$E2E_WORK/flipped.journal" \
    "its checksum does not match what it holds: it was cut short or changed since the checker wrote it"

# SCRNSAVE.EXE's key made the Run key, and the checksum made right again.
python3 - "$E2E_WORK/second.journal" "$E2E_WORK/foreign.journal" <<'EOF'
import sys, zlib
text = open(sys.argv[1], "rb").read()
text = text.replace(b"value\tControl Panel\\Desktop\tSCRNSAVE.EXE\n",
                    b"value\tSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\tSCRNSAVE.EXE\n", 1)
body = text[:text.rindex(b"checksum\t")]
open(sys.argv[2], "wb").write(body + b"checksum\t%08x\n" % zlib.crc32(body))
EOF
refused foreign "$E2E_WORK/foreign.journal" \
    'it names HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run SCRNSAVE.EXE, which the checker never changes'
rm -f "$(journal_file)"
e2e_done
