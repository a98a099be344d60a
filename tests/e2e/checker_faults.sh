#!/bin/bash
# Each sharpened check of dozwell-check.exe against a Dozwell that has the
# fault it should catch: copies of the sources, each with one fault patched
# in, built the same way as an unpatched copy, which is the control: every
# check of the part it runs passes or skips as for the built Dozwell, and
# each faulty one fails exactly the check named for it, with the words that
# say what it saw.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe SOURCE-DIR CXX RESOURCES.o
#            SOURCE... (the program's sources, relative to SOURCE-DIR, as the
#            build lists them for the exe with the C runtime)
. "$(dirname "$0")/lib.sh"
e2e_init checker_faults "$1" "$2"
if [ ! -f "${3:-}" ] || [ ! -d "${4:-}" ] || [ ! -x "${5:-}" ] || [ ! -f "${6:-}" ]; then
    e2e_abort "usage: $0 Dozwell.exe WineDriver.exe dozwell-check.exe SOURCE-DIR CXX RESOURCES.o SOURCE..."
fi
CHECKER=$(realpath "$3")
SOURCE=$(realpath "$4")
CXX=$5
RESOURCES=$(realpath "$6")
SOURCES=("${@:7}")
[ ${#SOURCES[@]} -gt 0 ] || e2e_abort "no sources named"

# build NAME [FILE PERL-SUBSTITUTION]: a copy of the sources with the one
# substitution made (it must change the file), built with the C runtime's
# start-up code, as Dozwell.exe is built otherwise; the exe in NAME/.
build() {
    local name=$1 dir="$E2E_WORK/$1"
    mkdir -p "$dir"
    cp -r "$SOURCE/src" "$SOURCE/res" "$dir/"
    if [ $# -eq 3 ]; then
        cp "$dir/src/$2" "$dir/unpatched"
        perl -0pi -e "$3" "$dir/src/$2"
        cmp -s "$dir/src/$2" "$dir/unpatched" && e2e_abort "$name: the fault did not go into src/$2"
        diff "$dir/unpatched" "$dir/src/$2" | sed "s/^/[$name] /" >&2
    fi
    local files=()
    for file in "${SOURCES[@]}"; do files+=("$dir/$file"); done
    "$CXX" -std=c++20 -O1 -Wall -Wextra -Werror -fno-exceptions -fno-rtti -mwindows -I"$dir/src" -I"$dir" \
        "${files[@]}" "$RESOURCES" -static -s -o "$dir/Dozwell.exe" \
        -lcomctl32 -luser32 -lgdi32 -lshell32 -ladvapi32 -lkernel32 2>"$dir/build.err" ||
        { cat "$dir/build.err" >&2; e2e_abort "$name: the build failed"; }
}

# verdicts NAME PART: the checker run on NAME's Dozwell for PART alone; its
# verdict lines, and its exit status in NAME.rc.
verdicts() {
    WINEDEBUG=-all timeout 120 wine "$CHECKER" --only "$2" "$(winepath -w "$E2E_WORK/$1/Dozwell.exe")" </dev/null \
        2>"$E2E_WORK/$1.err" | tr -d '\r' >"$E2E_WORK/$1.log"
    echo "${PIPESTATUS[0]}" >"$E2E_WORK/$1.rc"
    grep -E '^(PASS|FAIL|SKIP) ' "$E2E_WORK/$1.log"
}

# failed NAME PART: the names of the checks that failed, one line.
failed() {
    verdicts "$1" "$2" | sed -n 's/^FAIL \([^:]*\).*/\1/p' | tr '\n' ' ' | sed 's/ $//'
}

e2e_start_x 800x600
e2e_prefix
# With a screen saver chosen the Sleep Now corner starts it; the no-saver
# part takes the choice away itself.
cp "$E2E_DRIVER" "$WINEPREFIX/drive_c/windows/system32/scrnsave.scr"

build control
for part in sleep-never no-saver; do
    verdicts control "$part" >"$E2E_WORK/control.$part"
    e2e_log "control, $part: $(tr '\n' ';' <"$E2E_WORK/control.$part")"
    e2e_expect_eq "$(cat "$E2E_WORK/control.rc")" 0 "control, $part: exit status"
    e2e_check "control, $part: a PASS" grep -q '^PASS ' "$E2E_WORK/control.$part"
    e2e_check "control, $part: no FAIL" e2e_not grep -q '^FAIL ' "$E2E_WORK/control.$part"
done

# fault NAME PART CHECK WORDS FILE SUBSTITUTION: the faulty build fails CHECK
# alone, its text holding WORDS.
fault() {
    local name=$1 part=$2 check=$3 words=$4
    build "$name" "$5" "$6"
    e2e_expect_eq "$(failed "$name" "$part")" "$check" "$name: fails $check alone"
    e2e_expect_eq "$(cat "$E2E_WORK/$name.rc")" 1 "$name: exit status"
    e2e_check "$name: $check says what it saw" grep -q -F "$words" <(grep -F "FAIL $check: " "$E2E_WORK/$name.log")
    grep "^FAIL " "$E2E_WORK/$name.log" | sed "s/^/[$name] /"
}

fault flag-on-mid-visit sleep-never sleep-never.flag-off 'then TRUE again' watch/Watch.cpp \
    's/(static LRESULT OnSleepNeverTick\(\) \{\n)/${1}    if (++DwellTicks == 5) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);\n/'
fault notice-again no-saver no-saver.no-closes-it 'a notice of Dozwell'"'"'s showed again' dialogs/SaverNotice.cpp \
    's/(    if \(answer == IDYES\) OpenScreenSaverSettings\(window\);\n)/${1}    else MessageBoxA(window, "again", "Dozwell", MB_YESNO);\n/'
fault ends-on-no no-saver no-saver.no-closes-it 'Dozwell no longer ran 6 s after the notice closed' dialogs/SaverNotice.cpp \
    's/(    if \(answer == IDYES\) OpenScreenSaverSettings\(window\);\n)/${1}    else PostQuitMessage(0);\n/'
fault every-visit no-saver no-saver.once-a-run 'a second Sleep Now visit in the same run brought the notice again' \
    dialogs/SaverNotice.cpp 's/(    if \(answer == IDYES\) OpenScreenSaverSettings\(window\);\n)/${1}    SaverNoticeGiven = false;\n/'
# Last: it writes the profile, which nothing puts back.
fault profile sleep-never sleep-never.profile-untouched \
    'HKEY_CURRENT_USER\Control Panel\Desktop ScreenSaveActive read' watch/Hold.cpp \
    's/(SPI_SETSCREENSAVEACTIVE, 0, nullptr, )0\)/${1}SPIF_UPDATEINIFILE)/'
e2e_done
