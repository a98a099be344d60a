#include "watch/Watch.h"

#include "res/ResourceIds.h"
#include "shell/Startup.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "watch/Hold.h"
#include "watch/ScreenSaver.h"

std::int32_t DwellTicks = 0;
std::int32_t SaverLaunched = 0;
std::int32_t VisitIconAdded = 0;
std::int32_t ScreenWidth = 0;
std::int32_t ScreenHeight = 0;

// The bands have no outer limit, so positions beyond the primary screen still
// count. Computed in 64 bits: width - size must not overflow for any size.
bool CursorInCorner(Corner corner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t size) {
    const bool left = x < size;
    const bool right = std::int64_t{x} >= std::int64_t{width} - size;
    const bool top = y < size;
    const bool bottom = std::int64_t{y} >= std::int64_t{height} - size;
    switch (corner) {
        case TopLeft: return left && top;
        case TopRight: return right && top;
        case BottomLeft: return left && bottom;
        case BottomRight: return right && bottom;
        default: return false;
    }
}

// Puts a corner's picture in the tray: a hidden icon comes into being for the
// visit, a permanent one just changes, and so does a hidden one that this
// visit added in the other corner, if it is still there. Only that one: an
// icon left from an earlier visit may be one the shell lost in a restart that
// never reached us, and only an add brings it back.
static void ShowTrayImage(int image) {
    SetTrayImage(image);
    if (IconHidden == 0 || (VisitIconAdded == 1 && TrayIconShown == 1))
        ModifyTrayIcon();
    else if (AddTrayIcon())
        VisitIconAdded = 1;
}

// The cursor rests in the Sleep Now corner: the first tick of the visit shows
// it, the second starts the screen saver, and that is all for this visit.
static LRESULT OnSleepNowTick(HWND window) {
    // Straight from the Sleep Never corner: the screen saver stays held off
    // through this visit, but the display may sleep.
    GiveDisplayBack();
    if (SaverLaunched != 0) return 0;
    if (DwellTicks == 0) ShowTrayImage(NowIcon);
    DwellTicks += 1;
    if (DwellTicks < 2) return 0;
    SaverLaunched = 1;
    return StartScreenSaver(window);
}

// The cursor rests in the Sleep Never corner: hold the screen saver off and
// keep the display on, without writing the user's profile. The flag goes off
// once per visit; the display is asked for again after anything that ended
// the request while the visit went on (the Sleep Now corner, watching
// switched off, a tick that could not see the cursor).
static LRESULT OnSleepNeverTick() {
    if (DisplayRequested != 0) return 0;
    TakeHold();
    ShowTrayImage(NeverIcon);
    return 0;
}

// The cursor is in neither corner: the visit is over. Give the screen saver
// back if we took it, and show (or, hidden, remove) the resting icon.
static LRESULT OnNoCornerTick() {
    DwellTicks = 0;
    SaverLaunched = 0;
    VisitIconAdded = 0;
    GiveHoldBack();
    if (IconHidden == 0) {
        SetTrayImage(ActiveIcon);
        ModifyTrayIcon();
    } else {
        DeleteTrayIcon();
    }
    return 0;
}

LRESULT WatchCorners(HWND window) {
    if (Active == 0) return 0;
    ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // No position on the secure desktop (lock screen, elevation prompt); a
    // zeroed one would be the top-left corner and start the screen saver there.
    // The flag stays as it is, but a locked machine's display may go dark.
    POINT cursor;
    if (!GetCursorPos(&cursor)) {
        GiveDisplayBack();
        return 0;
    }
    if (CursorInCorner(Settings.NowCorner, cursor.x, cursor.y, ScreenWidth, ScreenHeight, Settings.CornerSize))
        return OnSleepNowTick(window);
    if (CursorInCorner(Settings.NeverCorner, cursor.x, cursor.y, ScreenWidth, ScreenHeight, Settings.CornerSize))
        return OnSleepNeverTick();
    return OnNoCornerTick();
}
