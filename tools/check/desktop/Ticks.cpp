/*
 * Times Dozwell's ticks by moving the cursor and sampling the screen saver's flag until it
 * changes. A time from SeeTick lets SleepUntilBeforeTick plan a later move, all in GetTickCount's
 * wrapping 32-bit milliseconds.
 */
#include "desktop/Ticks.h"

#include "changes/Changes.h"
#include "desktop/Dozwell.h"
#include "judges/Judge.h"
#include "restore/Things.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

std::optional<std::uint32_t> FlagTick(bool on) {
    if (!WaitUntil(2500, [&] { return ScreenSaverFlag() == on; }, 10)) return std::nullopt;
    return GetTickCount();
}

std::optional<std::uint32_t> SeeTick(POINT never) {
    MoveCursor(never);
    const auto off = FlagTick(false);
    MoveCursor(MiddlePoint());
    const auto on = FlagTick(true);
    // The later tick is the fresher one; the earlier serves where the flag did not come back on in
    // time.
    return on ? on : off;
}

void SleepUntilBeforeTick(std::optional<std::uint32_t> tick, unsigned earliest) {
    if (!tick) return;
    const std::uint32_t now = GetTickCount();
    const std::uint32_t at = check::PlannedRest(tick, now + earliest);
    // Unsigned, so a time already past gives a huge difference and no sleep, as does one three
    // ticks or more ahead.
    if (at - now < 3 * check::TickMs) Sleep(at - now);
}

void SampleHold(check::FlagVisit& visit, DWORD offAt) {
    for (;;) {
        const DWORD since = GetTickCount() - offAt;
        // Asked before the time is, so a flag back on at the last sample counts as on again, and
        // just one of onAgainAt and restMs gets set.
        if (ScreenSaverFlag()) {
            visit.onAgainAt = since;
            return;
        }
        if (since >= visit.neededMs) {
            visit.restMs = since;
            return;
        }
        Sleep(50);
    }
}

std::string FlagNotOnBefore() {
    if (ScreenSaverFlag()) return {};
    if (check::StoredNumber(ReadValue(check::DesktopPolicyKey, "ScreenSaveActive")) == 0)
        return "a policy switches the screen saver off (HKEY_CURRENT_USER\\" + std::string(check::DesktopPolicyKey) +
               ", ScreenSaveActive 0), and SPI_GETSCREENSAVEACTIVE reads FALSE before Dozwell starts";
    return "SPI_GETSCREENSAVEACTIVE reads FALSE before Dozwell starts, though the checker switched it on with "
           "SPI_SETSCREENSAVEACTIVE";
}
