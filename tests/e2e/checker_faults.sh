#!/bin/bash
# Each check of dozwell-check.exe against a Dozwell that has the fault it
# should catch: copies of the sources, each with one fault patched in, built
# the same way as an unpatched copy, which is the control: every check of
# the parts it runs passes or skips as for the built Dozwell, and each
# faulty one fails exactly the check named for it, with the words that say
# what it saw. The faults come in groups, one group a test (FAULT_GROUP),
# so that the groups run side by side, each on a display and a prefix of
# its own; each checker run is of the one part its fault needs.
#
# Arguments: Dozwell.exe WineDriver.exe dozwell-check.exe SOURCE-DIR CXX RESOURCES.o
#            SOURCE... (the program's sources, relative to SOURCE-DIR, as the
#            build lists them for the exe with the C runtime)
. "$(dirname "$0")/lib.sh"
GROUP=${FAULT_GROUP:-}
e2e_init "checker_faults_${GROUP:-none}" "$1" "$2"
if [ ! -f "${3:-}" ] || [ ! -d "${4:-}" ] || [ ! -x "${5:-}" ] || [ ! -f "${6:-}" ]; then
    e2e_abort "usage: FAULT_GROUP=GROUP $0 Dozwell.exe WineDriver.exe dozwell-check.exe SOURCE-DIR CXX RESOURCES.o SOURCE..."
fi
CHECKER=$(realpath "$3")
SOURCE=$(realpath "$4")
CXX=$5
RESOURCES=$(realpath "$6")
SOURCES=("${@:7}")
[ ${#SOURCES[@]} -gt 0 ] || e2e_abort "no sources named"

# The parts each group's control runs; its faults are below.
case $GROUP in
    menu-settings) PARTS=(menu settings) ;;
    tray-noshow) PARTS=(tray noshow) ;;
    watching-off) PARTS=(watching-off) ;;
    rest) PARTS=(hold timing cost) ;;
    about-corners) PARTS=(launch about corner-size) ;;
    corners) PARTS=(sleep-never no-saver) ;;
    *) e2e_abort "no such group of faults: '$GROUP'" ;;
esac

FLAGS=(-std=c++20 -O1 -Wall -Wextra -Werror -fno-exceptions -fno-rtti -mwindows)

# object NAME FILE: the source FILE of NAME's copy compiled into NAME/objects/.
object() {
    local dir="$E2E_WORK/$1" object="$E2E_WORK/$1/objects/${2//\//_}.o"
    "$CXX" "${FLAGS[@]}" -I"$dir/src" -I"$dir" -c "$dir/$2" -o "$object" 2>>"$dir/build.err" && echo "$object"
}

# build NAME [FILE PERL-SUBSTITUTION]...: a copy of the sources with each
# substitution made in its FILE, a source file (it must change it), linked
# with the C runtime's start-up code, as Dozwell.exe is built otherwise;
# the exe in NAME/. Only the patched files are compiled again: the rest is
# the control's.
build() {
    local name=$1 dir="$E2E_WORK/$1"
    shift
    mkdir -p "$dir/objects"
    cp -r "$SOURCE/src" "$SOURCE/res" "$dir/"
    local objects=() file patched=() built
    while [ $# -ge 2 ]; do
        cp "$dir/src/$1" "$dir/unpatched"
        perl -0pi -e "$2" "$dir/src/$1"
        cmp -s "$dir/src/$1" "$dir/unpatched" && e2e_abort "$name: the fault did not go into src/$1"
        diff "$dir/unpatched" "$dir/src/$1" | sed "s/^/[$name] /" >&2
        patched+=("src/$1")
        shift 2
    done
    if [ ${#patched[@]} -gt 0 ]; then
        for file in "${SOURCES[@]}"; do
            if [[ " ${patched[*]} " == *" $file "* ]]; then
                built=$(object "$name" "$file") || { cat "$dir/build.err" >&2; e2e_abort "$name: the build failed"; }
                objects+=("$built")
            else
                objects+=("$E2E_WORK/control/objects/${file//\//_}.o")
            fi
        done
    else
        # The control: every file, four at a time.
        printf '%s\n' "${SOURCES[@]}" | xargs -P 4 -I{} bash -c "$(declare -f object); $(declare -p E2E_WORK CXX FLAGS); object $name {} >/dev/null" ||
            { cat "$dir/build.err" >&2; e2e_abort "$name: the build failed"; }
        for file in "${SOURCES[@]}"; do objects+=("$dir/objects/${file//\//_}.o"); done
    fi
    "$CXX" "${FLAGS[@]}" "${objects[@]}" "$RESOURCES" -static -s -o "$dir/Dozwell.exe" \
        -lcomctl32 -luser32 -lgdi32 -lshell32 -ladvapi32 -lkernel32 2>>"$dir/build.err" ||
        { cat "$dir/build.err" >&2; e2e_abort "$name: the build failed"; }
}

# verdicts NAME PART: the checker run on NAME's Dozwell for PART alone; its
# verdict lines, and its exit status in NAME.rc.
verdicts() {
    WINEDEBUG=-all timeout 150 wine "$CHECKER" --only "$2" "$(winepath -w "$E2E_WORK/$1/Dozwell.exe")" </dev/null \
        2>"$E2E_WORK/$1.err" | tr -d '\r' >"$E2E_WORK/$1.log"
    echo "${PIPESTATUS[0]}" >"$E2E_WORK/$1.rc"
    grep -a -E '^(PASS|FAIL|SKIP) ' "$E2E_WORK/$1.log"
}

# failed NAME PART: the names of the checks that failed, one line.
failed() {
    verdicts "$1" "$2" | sed -n 's/^FAIL \([^:]*\).*/\1/p' | tr '\n' ' ' | sed 's/ $//'
}

e2e_start_x 800x600
e2e_prefix
# With a screen saver chosen the Sleep Now corner starts it; the parts that
# need none take the choice away themselves.
cp "$E2E_DRIVER" "$WINEPREFIX/drive_c/windows/system32/scrnsave.scr"

build control
for part in "${PARTS[@]}"; do
    verdicts control "$part" >"$E2E_WORK/control.$part"
    e2e_log "control, $part: $(tr '\n' ';' <"$E2E_WORK/control.$part")"
    e2e_expect_eq "$(cat "$E2E_WORK/control.rc")" 0 "control, $part: exit status"
    e2e_check "control, $part: a PASS" grep -q '^PASS ' "$E2E_WORK/control.$part"
    e2e_check "control, $part: no FAIL" e2e_not grep -q '^FAIL ' "$E2E_WORK/control.$part"
done

# fault NAME PART CHECK WORDS FILE SUBSTITUTION [FILE SUBSTITUTION]...: the
# faulty build fails CHECK alone, its text holding WORDS.
fault() {
    local name=$1 part=$2 check=$3 words=$4
    shift 4
    build "$name" "$@"
    e2e_expect_eq "$(failed "$name" "$part")" "$check" "$name: fails $check alone"
    e2e_expect_eq "$(cat "$E2E_WORK/$name.rc")" 1 "$name: exit status"
    e2e_check "$name: $check says what it saw" grep -q -F "$words" <(grep -a -F "FAIL $check: " "$E2E_WORK/$name.log")
    grep -a "^FAIL " "$E2E_WORK/$name.log" | sed "s/^/[$name] /"
}

# Dozwell's ticks with watching off, faulty: a second tick in the Sleep Now
# corner starts the screen saver, or the Sleep Never corner switches the flag off.
OFF_TICK='static int offTicks = 0;\n        POINT at;\n        const bool there = GetCursorPos(&at) && CursorInCorner(Settings.%s, at.x, at.y, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Settings.CornerSize);\n'
# The About box's start, crashing: a write through a null pointer that the
# compiler cannot see.
CRASH='*reinterpret_cast<volatile int*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) = 1; '

case $GROUP in
menu-settings)
    fault menu-opens menu menu.opens "no menu of Dozwell's within 3 s" app/TrayMenu.cpp \
        's/case WM_RBUTTONUP: ShowTrayMenu\(window\); break;/case WM_RBUTTONUP: if (window == nullptr) ShowTrayMenu(window); break;/'
    fault menu-items menu menu.items "as drawn it is not the checker's own menu of" app/MainWindow.cpp \
        's/(    TrayPopup = GetSubMenu\(GetMenu\(window\), 0\);\n)/${1}    ModifyMenuA(TrayPopup, CmdAbout, MF_BYCOMMAND | MF_STRING, CmdAbout, "&Info...");\n/'
    fault menu-active-checked menu menu.active-checked "as drawn, the Dozwell Active item is not checked" \
        app/TrayMenu.cpp 's/if \(Active != 0\) CheckActiveItem\(\);/if (Active == 2) CheckActiveItem();/'
    fault menu-double-click menu menu.double-click "no Settings dialog of Dozwell's within 3 s" app/TrayMenu.cpp \
        's/case WM_LBUTTONDBLCLK: OpenSettingsDialog\(window\); break;/case WM_LBUTTONDBLCLK: break;/'
    fault settings-shows-stored settings settings.shows-stored 'the corner size box shows "8", not "7"' \
        settings/SettingsDialog.cpp 's/GetDlgItem\(dialog, CornerSizeEdit\), 100, 1, Settings\.CornerSize\)/GetDlgItem(dialog, CornerSizeEdit), 100, 1, Settings.CornerSize + 1)/'
    fault settings-ok-stores settings settings.ok-stores "the key holds" settings/SettingsStore.cpp \
        's/WriteValue\(key, "Now", Settings\.NowCorner\)/WriteValue(key, "Now", Settings.NeverCorner)/'
    # The watcher keeps the settings the program started with.
    fault settings-acts-at-once settings settings.acts-at-once \
        "did not go off within 2.5 s of the cursor resting in the new Sleep Never corner" \
        settings/SettingsStore.cpp 's/(void NormaliseSettings\(\) \{\n)/SettingsRecord Started;\n${1}    Started = Settings;\n/' \
        watch/Watch.cpp 's/(LRESULT WatchCorners\(HWND window\) \{\n)/extern SettingsRecord Started;\n${1}/; s/Settings\.(NowCorner|NeverCorner|CornerSize)/Started.$1/g'
    fault settings-cancel settings settings.cancel-stores-nothing "after Cancel" settings/SettingsDialog.cpp \
        's/(\} else if \(command == IDCANCEL\) \{\n        )EndSettingsDialog\(dialog\);/${1}CommitSettings(dialog);/'
    ;;
tray-noshow)
    fault tray-picture-rest tray tray.picture-rest "showed InactiveIcon at rest" tray/Tray.cpp \
        's/(    if \(IconHidden == 0\) \{\n        SetTrayImage\()ActiveIcon\);/${1}InactiveIcon);/'
    fault tray-picture-sleep-never tray tray.picture-sleep-never "showed NowIcon in the Sleep Never corner" \
        watch/Watch.cpp 's/ShowVisitImage\(NeverIcon\);/ShowVisitImage(NowIcon);/'
    fault tray-picture-sleep-now tray tray.picture-sleep-now "showed NeverIcon on the Sleep Now corner's first tick" \
        watch/Watch.cpp 's/ShowVisitImage\(NowIcon\);/ShowVisitImage(NeverIcon);/'
    fault tray-tip tray tray.tip 'the tip read "Dozwell" at rest' app/MainWindow.cpp \
        's/SetTrayTip\("Dozwell Active"\);/SetTrayTip("Dozwell");/'
    fault noshow-at-rest noshow noshow.no-icon-at-rest "an icon of Dozwell's was in the tray at rest from the start on" \
        tray/Tray.cpp 's/(void PutIconInTray\(\) \{\n)    if \(IconHidden != 0\) return;\n/${1}/'
    fault noshow-in-corners noshow noshow.icon-in-corners "no icon of Dozwell's in the tray in the Sleep Never corner" \
        tray/Tray.cpp 's/(void ShowVisitImage\(int image\) \{\n    SetTrayImage\(image\);\n)/${1}    if (IconHidden != 0) return;\n/'
    fault noshow-gone-after noshow noshow.gone-after "an icon of Dozwell's was in the tray after the Sleep Never corner" \
        tray/Tray.cpp 's/(    TrayIconOwed = false;\n)    DeleteTrayIcon\(\);\n/${1}/'
    ;;
watching-off)
    fault watching-item watching-off watching-off.item-unchecked \
        "as drawn, the Dozwell Active item is checked, where it should be not checked" app/TrayMenu.cpp \
        's/\(Active == 1 \? MF_CHECKED : MF_UNCHECKED\)/MF_CHECKED/'
    fault watching-picture watching-off watching-off.picture "showed NeverIcon once watching was switched off" \
        app/TrayMenu.cpp 's/SetTrayImage\(InactiveIcon\);/SetTrayImage(NeverIcon);/'
    fault watching-tip watching-off watching-off.tip 'the tip read "Dozwell Off"' app/TrayMenu.cpp \
        's/SetTrayTip\("Dozwell Inactive"\);/SetTrayTip("Dozwell Off");/'
    fault watching-sleep-now watching-off watching-off.sleep-now-idle \
        "with watching off, a rest in the Sleep Now corner brought the notice" watch/Watch.cpp \
        "s/    if \\(Active == 0\\) return 0;\\n/    if (Active == 0) {\\n        $(printf "$OFF_TICK" NowCorner)        if (there \\&\\& ++offTicks == 2) return StartScreenSaver(window);\\n        return 0;\\n    }\\n/"
    fault watching-sleep-never watching-off watching-off.sleep-never-idle \
        "with watching off, SPI_GETSCREENSAVEACTIVE read FALSE" watch/Watch.cpp \
        "s/    if \\(Active == 0\\) return 0;\\n/    if (Active == 0) {\\n        $(printf "$OFF_TICK" NeverCorner)        if (there \\&\\& ++offTicks > 0) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);\\n        return 0;\\n    }\\n/"
    fault watching-on-again watching-off watching-off.on-again 'the tip read "Dozwell Inactive" with watching on again' \
        app/TrayMenu.cpp 's/(    \} else \{\n)        SetTrayTip\("Dozwell Active"\);\n/${1}/'
    ;;
rest)
    fault hold hold hold.flag-off "then TRUE again" watch/Watch.cpp \
        's/(static LRESULT OnSleepNeverTick\(\) \{\n)/${1}    static int held = 0;\n    if (DisplayRequested && ++held == 20) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);\n/'
    fault timing timing timing.tick-spread "Dozwell looks more often than once a second" app/MainWindow.cpp \
        's/SetTimer\(window, WatchTimer, WatchPeriod, nullptr\);/SetTimer(window, WatchTimer, 100, nullptr);/'
    fault cost cost cost.cpu-at-rest "at rest by GetThreadTimes over its threads" app/MainWindow.cpp \
        's/(LRESULT OnTimer\(HWND window\) \{\n)/${1}    for (const DWORD spun = GetTickCount(); GetTickCount() - spun < 50;) {\n    }\n/'
    ;;
about-corners)
    fault launch-notice launch launch.notice-instead "no notice of Dozwell's within 4 s of its start" app/MainWindow.cpp \
        's/if \(Settings\.LaunchStart == 1 && !Leaving\)/if (Settings.LaunchStart == 2 \&\& !Leaving)/'
    fault about-opens about about.opens 'no window titled "About Dozwell"' app/TrayMenu.cpp \
        's/case CmdAbout: OpenAboutDialog\(window\); break;/case CmdAbout: break;/'
    fault about-version about about.version 'no text of the box reads "Dozwell 1.3"' dialogs/AboutDialog.cpp \
        's/case WM_INITDIALOG: OpenAbout = dialog; /case WM_INITDIALOG: OpenAbout = dialog; SetWindowTextA(GetDlgItem(dialog, 0xFFFF), "Dozwell 1.2"); /'
    fault about-once about about.once "2 About boxes showed" dialogs/DialogOnce.cpp \
        's/if \(\*shown != nullptr\) \{/if (shown == nullptr) {/'
    fault about-ok-closes about about.ok-closes "still open 3 s after a click on OK" dialogs/AboutDialog.cpp \
        's/                case IDOK:\n//'
    fault corner-size-now corner-size corner-size.sleep-now "inside the corner's band of 24 pixels, at" watch/Watch.cpp \
        's/std::int64_t\{x\} >= std::int64_t\{width\} - size/std::int64_t{x} > std::int64_t{width} - size/'
    fault corner-size-never corner-size corner-size.sleep-never "inside the corner's band of 24 pixels, at" \
        watch/Watch.cpp 's/std::int64_t\{y\} >= std::int64_t\{height\} - size/std::int64_t{y} > std::int64_t{height} - size/'
    # A crash while the About box opens, shown by Wine's crash dialog, then
    # with that dialog switched off, as where Windows shows none.
    fault crash-dialog about about.opens "; closed, Dozwell ended with exit code 0xC0000005 (an access violation)" \
        dialogs/AboutDialog.cpp "s/case WM_INITDIALOG: OpenAbout = dialog; /case WM_INITDIALOG: OpenAbout = dialog; $CRASH/"
    WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>>"$E2E_WORK/driver.err" || e2e_abort "cannot switch Wine's crash dialog off"
    fault crash-end about about.opens "Dozwell ended by itself, with exit code 0xC0000005 (an access violation), during" \
        dialogs/AboutDialog.cpp "s/case WM_INITDIALOG: OpenAbout = dialog; /case WM_INITDIALOG: OpenAbout = dialog; $CRASH/"
    ;;
corners)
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
    ;;
esac
e2e_done
