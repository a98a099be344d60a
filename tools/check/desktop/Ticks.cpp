#include "desktop/Ticks.h"

#include "changes/Changes.h"
#include "desktop/Dozwell.h"
#include "judges/Judge.h"
#include "win32/LiveSettings.h"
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
    return on ? on : off;
}

void SleepUntilBeforeTick(std::optional<std::uint32_t> tick, unsigned earliest) {
    if (!tick) return;
    const std::uint32_t now = GetTickCount();
    const std::uint32_t at = check::PlannedRest(tick, now + earliest);
    if (at - now < 3 * check::TickMs) Sleep(at - now);
}
