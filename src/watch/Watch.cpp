#include "watch/Watch.h"

#include "res/ResourceIds.h"
#include "shared/AppState.h"
#include "tray/Tray.h"
#include "watch/Hold.h"
#include "watch/ScreenSaver.h"

std::int32_t DwellTicks = 0;
std::int32_t SaverLaunched = 0;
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

// The cursor rests in the Sleep Now corner: the first tick of the visit shows
// it, the second starts the screen saver, and that is all for this visit.
static LRESULT OnSleepNowTick(HWND window) {
    // Straight from the Sleep Never corner the screen saver stays held off, but the display may sleep.
    EndDisplayRequest();
    if (SaverLaunched != 0) return 0;
    if (DwellTicks == 0) ShowVisitImage(NowIcon);
    DwellTicks += 1;
    if (DwellTicks < 2) return 0;
    SaverLaunched = 1;
    return StartScreenSaver(window);
}

// The cursor rests in the Sleep Never corner: hold the screen saver off and
// keep the display on, asked again after anything ended the request mid-visit.
static LRESULT OnSleepNeverTick() {
    if (DisplayRequested) return 0;
    TakeHold();
    ShowVisitImage(NeverIcon);
    return 0;
}

// The cursor is in neither corner: the visit is over. Give the screen saver
// back if we took it, and show (or, hidden, remove) the resting icon.
static LRESULT OnNoCornerTick() {
    DwellTicks = 0;
    SaverLaunched = 0;
    ReleaseHold();
    ShowRestingImage();
    return 0;
}

LRESULT WatchCorners(HWND window) {
    if (Active == 0) return 0;
    ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    // No position on the secure desktop (lock screen, elevation prompt): a
    // zeroed one would be the top-left corner. A locked display may go dark.
    POINT cursor;
    if (!GetCursorPos(&cursor)) {
        EndDisplayRequest();
        return 0;
    }
    if (CursorInCorner(Settings.NowCorner, cursor.x, cursor.y, ScreenWidth, ScreenHeight, Settings.CornerSize))
        return OnSleepNowTick(window);
    if (CursorInCorner(Settings.NeverCorner, cursor.x, cursor.y, ScreenWidth, ScreenHeight, Settings.CornerSize))
        return OnSleepNeverTick();
    return OnNoCornerTick();
}
