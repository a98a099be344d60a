// Started with -noshow: no icon at rest, from the start on; the icon during
// a visit of each corner, gone again after each. The Sleep Now corner's
// visit ends as soon as the icon shows, before a second tick, which would
// start the screen saver; it comes just before a tick where one is known.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "desktop/TrayPictures.h"
#include "judges/Tray.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

// Wine's tray takes an icon's window away seconds after its delete.
constexpr DWORD GoneMs = 6000;

}  // namespace

std::vector<check::Planned> NoShowChanges(const Context&) { return RestChanges(); }

void CheckNoShow(const Context& context) {
    Group group("noshow", {"no-icon-at-rest", "icon-in-corners", "gone-after"});
    const PresenceWay way = FindPresenceWay();
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell, {}, "-noshow")) return;
    const auto there = [&] { return DozwellIconThere(way, dozwell); };

    // From the start: two ticks at rest would have taken away an icon added by mistake.
    const bool rested = HoldsFor(2500, [&] { return !there(); });
    group.Give("no-icon-at-rest", check::JudgePresence(way.unavailable, {{!rested, "at rest from the start on"}}, false));

    std::vector<check::PresenceSeen> visits;
    std::vector<check::PresenceSeen> after;
    MoveCursor(NeverCornerPoint());
    const auto off = FlagTick(false);
    visits.push_back({WaitUntil(2500, there), "in the Sleep Never corner"});
    MoveCursor(MiddlePoint());
    const auto on = FlagTick(true);
    if (visits.back().present) after.push_back({!WaitUntil(GoneMs, [&] { return !there(); }), "after the Sleep Never corner"});

    // Wine keeps a delete waiting seconds, and Dozwell's ticks with it: the
    // tick seen may be late by then, so the visit ends on the icon.
    SleepUntilBeforeTick(on ? on : off, 300);
    MoveCursor(NowCornerPoint());
    visits.push_back({WaitUntil(1200, there, 20), "on the Sleep Now corner's first tick"});
    MoveCursor(MiddlePoint());
    if (visits.back().present)
        after.push_back({!WaitUntil(GoneMs, [&] { return !there(); }), "after the Sleep Now corner"});
    group.Give("icon-in-corners", check::JudgePresence(way.unavailable, visits, true));
    if (after.empty())
        group.Skip("gone-after", "no icon of Dozwell's came in a corner to go after it");
    else
        group.Give("gone-after", check::JudgePresence(way.unavailable, after, false));
    EndDozwell(dozwell);
}
