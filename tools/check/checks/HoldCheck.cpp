// A long hold: the screen saver's flag off at every sample while the cursor
// rests in the Sleep Never corner for half a minute, or as long as --hold
// asks.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"

std::vector<check::Planned> HoldChanges(const Context&) { return RestChanges(); }

void CheckHold(const Context& context) {
    Group group("hold", {"flag-off"});
    PrepareRest();
    check::FlagVisit visit{.notOnBefore = FlagNotOnBefore(), .neededMs = context.holdSeconds * 1000};
    Dozwell dozwell;
    if (!StartPrepared(context, group, dozwell)) return;
    MoveCursor(NeverCornerPoint());
    const DWORD rested = GetTickCount();
    if (visit.notOnBefore.empty())
        if (const auto offAt = FlagTick(false)) {
            visit.offAfter = *offAt - rested;
            SampleHold(visit, *offAt);
        }
    MoveCursor(MiddlePoint());
    group.Give("flag-off", check::JudgeFlagOff(visit));
    EndDozwell(dozwell);
}
