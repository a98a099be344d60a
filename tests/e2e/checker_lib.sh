# Helpers for the Wine tests of dozwell-check.exe, sourced after lib.sh:
# the user's own settings to start from, what the checker may change read
# as one text, a run of the checker in the background, its watcher found,
# a kill as a log-off makes it, and a sign-in that runs the RunOnce entry.
#
#   . "$(dirname "$0")/lib.sh"
#   . "$(dirname "$0")/checker_lib.sh"
#   e2e_init NAME Dozwell.exe WineDriver.exe; checker_init dozwell-check.exe
#   e2e_start_x 800x600; e2e_prefix; checker_user

CHECKER=""
RUNONCE='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
ENTRY='!dozwell-check'
# The screen saver the user chose, and the checker's Blank.
MINE='C:\windows\system32\mine.scr'
BLANK='C:\windows\system32\scrnsave.scr'

checker_init() {
    [ -f "${1:-}" ] || e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe ..."
    CHECKER=$(realpath "$1")
}

# The user's own: Dozwell set up, with a value it does not know of; a
# screen saver of their own that locks the session; a cursor somewhere;
# and the X screen saver's timeout. The prefix has no scrnsave.scr: with a
# stand-in for Blank the Sleep Now check goes as far as Wine lets it.
checker_user() {
    cp "$E2E_DRIVER" "$WINEPREFIX/drive_c/windows/system32/scrnsave.scr"
    local value
    for value in "Now 0 02000000" "Never 0 01000000" "CornerSize 0 07000000" "LaunchStart 0 00000000" \
        "Kept 1 6b65707400"; do
        # shellcheck disable=SC2086
        e2e_driver_quiet regset $value || e2e_abort "cannot write the settings key"
    done
    desktop_set SCRNSAVE.EXE "$MINE"
    desktop_set ScreenSaverIsSecure 1
    xset s 600
    e2e_mouse 123 234
}

# desktop_set NAME TEXT: a REG_SZ value of the profile's screen-saver key.
desktop_set() {
    WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v "$1" /t REG_SZ /d "$2" /f \
        >/dev/null 2>>"$E2E_WORK/driver.err" || e2e_abort "cannot set $1"
}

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

# The command of the checker's RunOnce entry, empty without one.
runonce_command() {
    WINEDEBUG=-all wine reg query "$RUNONCE" /v "$ENTRY" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$ENTRY *REG_SZ *//p"
}

runonce_key() {
    if WINEDEBUG=-all wine reg query "$RUNONCE" >/dev/null 2>&1; then echo "RunOnce key there"; else echo "RunOnce key absent"; fi
}

# Everything the checker may change, as one text.
user_state() {
    parent_key
    runonce_key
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

# All of HKEY_CURRENT_USER as reg exports it, but for the key in which Wine
# keeps what a process set for the session alone, the live settings that
# Windows holds in memory (compared by windows_state).
hkcu_export() {
    local file="$E2E_WORK/hkcu.reg"
    rm -f "$file"
    WINEDEBUG=-all wine reg export HKCU "$(winepath -w "$file")" >/dev/null 2>>"$E2E_WORK/driver.err" ||
        e2e_abort "reg export HKCU failed"
    iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r' | sed '1s/^\xEF\xBB\xBF//' |
        awk '/^\[/ { skip = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 } !skip'
}

# The checker's folder in the prefix user's local application data: the
# journal and the copy.
checker_folder() {
    local local_data
    for local_data in "$WINEPREFIX"/drive_c/users/*/AppData/Local; do
        echo "$local_data/dozwell-check"
        return
    done
}

journal_file() {
    echo "$(checker_folder)/journal.txt"
}

# journal_put FILE: FILE in the journal's place, as a run left it.
journal_put() {
    mkdir -p "$(checker_folder)"
    cp "$1" "$(journal_file)"
}

journal_there() {
    [ -f "$(journal_file)" ]
}

copy_there() {
    [ -f "$(checker_folder)/dozwell-check.exe" ]
}

# prefix_pids PATTERN: the processes of this test's prefix whose command
# line matches PATTERN (a grep -E pattern).
prefix_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        grep -qzx "WINEPREFIX=$WINEPREFIX" "$proc/environ" 2>/dev/null || continue
        tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -qE "$1" && basename "$proc"
    done
}

watcher_pid() {
    prefix_pids 'dozwell-check\.exe --watch [0-9]+'
}

watcher_running() {
    [ -n "$(watcher_pid)" ]
}

# run_checker NAME [--from EXE] [OPTION...]: the checker in the background;
# its output in NAME.out as it comes, its process id in NAME.pid, its exit
# code in NAME.rc when it ends.
run_checker() {
    local name=$1 exe=$CHECKER
    shift
    if [ "${1:-}" = --from ]; then
        exe=$2
        shift 2
    fi
    rm -f "$E2E_WORK/$name.rc" "$E2E_WORK/$name.pid"
    (
        WINEDEBUG=-all wine "$exe" "$@" "$(winepath -w "$E2E_APP")" </dev/null >"$E2E_WORK/$name.out" \
            2>"$E2E_WORK/$name.err" &
        echo $! >"$E2E_WORK/$name.pid"
        wait $!
        echo $? >"$E2E_WORK/$name.rc"
    ) &
    E2E_STARTED+=($!)
    e2e_poll 5 test -s "$E2E_WORK/$name.pid" || e2e_abort "$name: the checker did not start"
}

# checker_log NAME: its output so far, without Windows' line ends.
checker_log() {
    tr -d '\r' 2>/dev/null <"$E2E_WORK/$1.out"
}

in_sleep_never() {
    checker_log "$1" | grep -q '^PASS sleep-never.flag-off'
}

# log_off NAME: the run and its watcher ended as a log-off ends them, at
# once and together, the watcher first so that it cannot act.
log_off() {
    local watcher
    watcher=$(watcher_pid)
    [ -n "$watcher" ] || e2e_fail "$1: no watcher ran beside the checker"
    # shellcheck disable=SC2086
    [ -n "$watcher" ] && kill -KILL $watcher
    kill -KILL "$(cat "$E2E_WORK/$1.pid")"
    local rc
    rc=$(e2e_wait_exit "$1" 15) || e2e_abort "$1: the run still ran 15 s after SIGKILL"
    e2e_expect_eq "$rc" 137 "$1: killed"
    e2e_check "$1: its Dozwell ended with it" e2e_poll_not 5 e2e_driver_quiet find
}

# sign_in NAME: what the next sign-in does with the RunOnce entry: Windows
# runs its command line and, the entry being named with "!", deletes the
# value only once the command has run successfully. Its output in NAME.log,
# its exit code in NAME.rc.
sign_in() {
    local command
    command=$(runonce_command)
    [ -n "$command" ] || e2e_abort "$1: no RunOnce entry to run"
    # A Windows command line of a quoted path and plain words.
    local words
    eval "words=($command)"
    e2e_log "$1: runs ${words[*]}"
    WINEDEBUG=-all timeout 90 wine "${words[@]}" </dev/null 2>"$E2E_WORK/$1.err" | tr -d '\r' >"$E2E_WORK/$1.log"
    local rc=${PIPESTATUS[0]}
    echo "$rc" >"$E2E_WORK/$1.rc"
    if [ "$rc" -eq 0 ] && [ -n "$(runonce_command)" ]; then
        WINEDEBUG=-all wine reg delete "$RUNONCE" /v "$ENTRY" /f >/dev/null 2>>"$E2E_WORK/driver.err"
    fi
}

# put_back NAME [EXE]: dozwell-check --put-back run by hand; as sign_in.
put_back() {
    WINEDEBUG=-all timeout 90 wine "${2:-$CHECKER}" --put-back </dev/null 2>"$E2E_WORK/$1.err" | tr -d '\r' \
        >"$E2E_WORK/$1.log"
    echo "${PIPESTATUS[0]}" >"$E2E_WORK/$1.rc"
}
