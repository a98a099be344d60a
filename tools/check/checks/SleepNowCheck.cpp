// Sleep Now: with Blank chosen, the cursor resting in the corner starts the
// real screen saver on the second tick of the visit, and input ends it
// again. A screen saver must not be running before (a desktop idle since
// log-on may start one by itself); the checker's own request by Dozwell's
// route (DefWindowProc with SC_SCREENSAVE, for a hidden window) tells
// whether Windows starts one for it here, and where it does not, one the
// checker starts by another route tells whether one can be seen at all.
#include "changes/Changes.h"
#include "changes/Processes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/SaverRoute.h"
#include "desktop/ScreenSaver.h"
#include "desktop/Ticks.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

// One visit of the Sleep Now corner, timed against a tick of Dozwell's seen
// just before through the Sleep Never corner: its flag goes off on the
// first tick that finds the cursor there, and on again on the first that
// finds it gone. ENDED says, for the first screen saver, whether input
// ended it.
check::SaverVisit Visit(std::optional<bool>& ended) {
    check::SaverVisit visit;
    visit.tick = SeeTick(NeverCornerPoint());
    SleepUntilBeforeTick(visit.tick, 300);
    visit.rested = GetTickCount();
    MoveCursor(NowCornerPoint());
    if (const auto ran = RunsWithin(visit.rested)) visit.seen = visit.rested + *ran;
    if (visit.seen) {
        const bool ends = InputEndsScreenSaver(3000);
        if (!ended) ended = ends;
        if (!ends) CloseScreenSaver();
    }
    MoveCursor(MiddlePoint());
    return visit;
}

}  // namespace

std::vector<check::Planned> SleepNowChanges(const Context&) { return BlankChanges("sleep-now"); }

void CheckSleepNow(const Context& context) {
    Group group("sleep-now", {"saver-starts", "input-ends-it"});
    const std::string obstacles = ChooseBlank();
    if (!obstacles.empty()) return group.SkipRest(obstacles);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    check::SaverStart seen{.limitMs = StartLimitMs};
    std::optional<bool> ended;
    ZeroInput();
    seen.quietBefore = HoldsFor(2000, [] { return !ScreenSaverRuns(); });
    if (!seen.quietBefore) {
        if (!InputEndsScreenSaver(3000)) CloseScreenSaver();
    } else {
        OwnRoute(seen);
        if (seen.requestRan)
            while (!check::VisitsTell(seen)) seen.visits.push_back(Visit(ended));
    }
    group.Give("saver-starts", check::JudgeSaverStart(seen));
    if (!ended)
        group.Skip("input-ends-it", "no screen saver of Dozwell's ran to be ended");
    else if (*ended)
        group.Pass("input-ends-it");
    else
        group.Fail("input-ends-it", "a screen saver still ran 3 s after mouse input began");
    MoveCursor(MiddlePoint());
    EndDozwell(dozwell);
}
