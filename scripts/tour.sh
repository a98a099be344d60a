#!/usr/bin/env bash
# The scripted tour of scripts/run.sh: Dozwell.exe under Wine on a virtual
# display, with a screenshot of each state, twice: at 100 % (96 dots per
# inch) in out/tour/, and at 150 % (144, as on many laptops) in out/tour/150/.
#   bash scripts/tour.sh Dozwell.exe WineDriver.exe
#   TOUR_SCALE=150 bash scripts/tour.sh ...      one of them only
# It borrows the end-to-end tests' helpers: a virtual display and a fresh
# prefix of its own, bounded waits, and on exit the end of everything it
# started.
cd "$(dirname "$0")/.." || exit 2
ROOT=$PWD

if [ -z "${TOUR_SCALE:-}" ]; then
    rm -rf "$ROOT/out/tour"
    rc=0
    TOUR_SCALE=100 bash "$ROOT/scripts/tour.sh" "$@" || rc=1
    echo
    TOUR_SCALE=150 bash "$ROOT/scripts/tour.sh" "$@" || rc=1
    exit "$rc"
fi
# The 150 % screen is the 100 % one enlarged, so the pictures compare.
case $TOUR_SCALE in
    100) OUT=$ROOT/out/tour SCREEN=800x600 ;;
    150) OUT=$ROOT/out/tour/150 SCREEN=1200x900 ;;
    *) echo "tour: TOUR_SCALE is 100 or 150" >&2; exit 2 ;;
esac
export E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-100}
export E2E_PREFIX_TEMPLATE=${E2E_PREFIX_TEMPLATE:-$ROOT/build/windows/tests/e2e/wine-prefix-template}
. tests/e2e/lib.sh
e2e_init "tour-$TOUR_SCALE" "$@"

SAVED=()

# pixels FILE: a fingerprint of the picture alone, without the file's dates.
pixels() {
    convert "$1" rgb:- | md5sum
}

# shot NAME: the whole screen as NAME.png, once two screenshots in a row
# agree, so that a menu or dialog has finished painting.
shot() {
    local file="$OUT/$1.png" next="$E2E_WORK/next.png" deadline
    deadline=$(e2e_deadline 3)
    import -window root "$file"
    while :; do
        import -window root "$next"
        [ "$(pixels "$file")" = "$(pixels "$next")" ] && break
        mv "$next" "$file"
        [ "$(e2e_now)" -ge "$deadline" ] && break
        sleep 0.1
    done
    SAVED+=("$1.png")
}

# tray_shot NAME: the screen, and NAME-zoom.png: the tray's first icon
# slot enlarged twelve times.
tray_shot() {
    shot "$1"
    local tray="$E2E_WORK/tray-$1.png" height
    e2e_tray_shot "$tray" || { e2e_fail "no tray window for $1"; return; }
    height=$(identify -format %h "$tray")
    convert "$tray" -crop "${height}x${height}+0+0" +repage -scale 1200% "$OUT/$1-zoom.png"
    SAVED+=("$1-zoom.png")
}

# zoom NAME X Y W H: a part of NAME.png enlarged twice, as NAME-zoom.png.
zoom() {
    convert "$OUT/$1.png" -crop "$4x$5+$2+$3" +repage -scale 200% "$OUT/$1-zoom.png"
    SAVED+=("$1-zoom.png")
}

rm -rf "$OUT"
mkdir -p "$OUT" || e2e_abort "cannot make $OUT"
e2e_log "virtual display, fresh Wine prefix (a first run boots Wine once, some 10 s)"
e2e_start_x "$SCREEN"
e2e_prefix
# The display's scale, read by every Wine program as it starts.
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d $((TOUR_SCALE * 96 / 100)) /f >/dev/null 2>&1 || e2e_abort "cannot set the scale to $TOUR_SCALE %"
# Without a window manager nobody draws the dialogs' title bars: Wine draws
# them for Dozwell's windows (only: the tray window stays as the tests see it).
WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\AppDefaults\Dozwell.exe\X11 Driver' \
    /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 || e2e_log "the dialogs' title bars stay undrawn"
# A timeout for Dozwell to hold off in the Sleep Never corner.
xset s 600

W=$E2E_SCREEN_W
H=$E2E_SCREEN_H
MIDDLE_X=$((W / 2))
MIDDLE_Y=$((H / 2))

step() {
    e2e_log "$*"
}

# ---- at rest and in the corners

e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_start_dozwell app
e2e_poll 10 e2e_tray_visible || e2e_abort "no tray icon: Dozwell did not come up"
e2e_expect_picture 3 ActiveIcon "at rest the tray shows ActiveIcon (yellow exclamation mark)"
tray_shot 01-tray-active

step "pointer into the Sleep Now corner (top left), with no screen saver chosen"
e2e_no_screen_saver || e2e_log "SCRNSAVE.EXE stays: no notice to show"
e2e_mouse 1 1
e2e_expect_picture 3 NowIcon "in the Sleep Now corner: NowIcon (lime); on the next tick Dozwell asks Windows to start the screen saver (Wine starts none)"
tray_shot 02-tray-sleep-now-corner
e2e_check "no screen saver chosen: Dozwell says so" e2e_wait_dialog Dozwell 4
shot 03-no-screen-saver-notice
e2e_click_control Dozwell 7 || e2e_fail "cannot answer No"
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_expect_picture 5 ActiveIcon "out of the corner: ActiveIcon again"

step "pointer into the Sleep Never corner (bottom right)"
e2e_mouse $((W - 1)) $((H - 1))
e2e_expect_picture 3 NeverIcon "in the Sleep Never corner: NeverIcon (red)"
e2e_check "the screen saver is held off (X screen-saver timeout 0)" e2e_poll 3 e2e_saver_timeout_is 0
tray_shot 04-tray-sleep-never-corner
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_expect_picture 3 ActiveIcon "out of the corner: ActiveIcon again"
e2e_check "the screen saver is back on (X screen-saver timeout 600 s)" e2e_poll 3 e2e_saver_timeout_is 600

# ---- menu and dialogs

step "right click on the tray icon"
e2e_open_menu || e2e_abort "no tray menu"
read -r x y < <(e2e_pointer)
shot 05-menu
zoom 05-menu "$((x > 20 ? x - 20 : 0))" "$((y > 20 ? y - 20 : 0))" $((240 * TOUR_SCALE / 100)) $((140 * TOUR_SCALE / 100))

step "Settings... from the menu"
e2e_menu_choose down down return
# Off the tray icon, so that its tip does not stand in the pictures.
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_wait_dialog Settings 5 || e2e_abort "no Settings dialog"
shot 06-settings-dialog
e2e_click_control Settings 2 || e2e_fail "cannot click Cancel"
e2e_check "Settings closed with Cancel" e2e_poll 5 e2e_not e2e_driver_quiet dialog Settings

step "About... from the menu"
{ e2e_open_menu && e2e_menu_choose a; } || e2e_abort "no tray menu"
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_wait_dialog "About Dozwell" 5 || e2e_abort "no About box"
shot 07-about-box
e2e_dialog_keys "About Dozwell" Return || e2e_fail "cannot press Enter in the About box"
e2e_check "About box closed with Enter" e2e_poll 5 e2e_not e2e_driver_quiet dialog "About Dozwell"

step "Dozwell Active from the menu: watching switched off"
{ e2e_open_menu && e2e_menu_choose down down down return; } || e2e_abort "no tray menu"
e2e_mouse "$MIDDLE_X" "$MIDDLE_Y"
e2e_expect_picture 3 InactiveIcon "watching off: InactiveIcon (yellow question mark)"
tray_shot 08-tray-watching-off
e2e_expect_eq "$(e2e_tray_tip)" "Dozwell Inactive" "watching off: the tip says so"

step "Exit from the menu"
{ e2e_open_menu && e2e_menu_choose down down down down return; } || e2e_abort "no tray menu"
rc=$(e2e_wait_exit app 10) || e2e_abort "Dozwell still running 10 s after Exit"
e2e_expect_eq "$rc" 0 "Dozwell ended with exit code 0"
e2e_check "its tray icon is gone" e2e_poll 6 e2e_not e2e_tray_visible

echo
if [ "$E2E_FAILED" -eq 0 ]; then
    echo "== the tour at $TOUR_SCALE % went as expected ($((($(e2e_now) - E2E_T0) / 1000)) s)"
else
    echo "== the tour at $TOUR_SCALE % saw $E2E_FAILS problem(s), marked FAIL above"
fi
echo "   screenshots in $OUT:"
printf '     %s\n' "${SAVED[@]}"
echo "   the exe: $E2E_APP (copy it to Windows and run it, or here with a desktop: bash scripts/run.sh)"
echo "   on the way out the tour ends the virtual display and Wine, and removes its prefix"
[ "$E2E_FAILED" -eq 0 ]
