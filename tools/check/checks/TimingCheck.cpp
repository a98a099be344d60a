// How often Dozwell looks at the cursor: visits of the Sleep Never corner,
// each after a wait drawn at random, so that each comes at a phase of
// Dozwell's tick drawn at random; the delays from the cursor's rest to the
// flag going off spread over a second, as a one-second tick gives.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "judges/Timing.h"
#include "verdicts/Report.h"

#include <random>

std::vector<check::Planned> TimingChanges(const Context&) { return RestChanges(); }

void CheckTiming(const Context& context) {
    Group group("timing", {"tick-spread"});
    PrepareRest();
    check::SpreadSeen seen{.notOnBefore = FlagNotOnBefore()};
    Dozwell dozwell;
    if (!StartPrepared(context, group, dozwell)) return;
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    std::mt19937 random(static_cast<std::uint32_t>(counter.QuadPart));
    std::uniform_int_distribution<unsigned> phase(0, check::TickMs - 1);
    for (unsigned visit = 0; visit < check::SpreadVisits && seen.notOnBefore.empty(); ++visit) {
        // Clear of the tick that found the cursor gone, then anywhere in a tick.
        Sleep(300 + phase(random));
        MoveCursor(NeverCornerPoint());
        const DWORD rested = GetTickCount();
        const auto off = FlagTick(false);
        seen.delays.push_back(off ? std::optional<unsigned>(*off - rested) : std::nullopt);
        MoveCursor(MiddlePoint());
        FlagTick(true);
    }
    group.Give("tick-spread", check::JudgeTickSpread(seen));
    EndDozwell(dozwell);
}
