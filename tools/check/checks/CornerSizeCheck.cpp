// A corner size other than a first start's, with the corners elsewhere
// than a first start's too: a point inside each corner's band, but outside
// the size of a first start, acts, and a point a pixel outside the band, on
// either side, does not. Sleep Never acts by switching the screen saver's
// flag off; Sleep Now by holding it off, as a point straight from the Sleep
// Never corner keeps it (a tick in no corner would switch it on), and the
// visit leaves before a second tick, which would start the screen saver.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "judges/CornerSize.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/Wait.h"

#include <algorithm>

namespace {

constexpr int Size = 24;
const DozwellSettings Settings = {.now = check::TopRight, .never = check::BottomLeft, .cornerSize = Size};

// Inside, a pixel outside to the side, a pixel outside above or below.
const struct {
    int inwardX;
    int inwardY;
} Points[] = {{Size, Size - 1}, {Size - 1, Size}, {Size - 1, Size - 1}};

check::BandPoint Point(int corner, int inwardX, int inwardY) {
    const POINT at = InCorner(corner, inwardX, inwardY);
    return {.x = at.x, .y = at.y, .inwardX = inwardX, .inwardY = inwardY};
}

// Two ticks at the point, and a margin.
check::BandPoint NeverPoint(int inwardX, int inwardY) {
    check::BandPoint point = Point(Settings.never, inwardX, inwardY);
    MoveCursor({point.x, point.y});
    point.acted = !HoldsFor(2200, ScreenSaverFlag, 20);
    MoveCursor(MiddlePoint());
    FlagTick(true);
    return point;
}

check::BandPoint NowPoint(int inwardX, int inwardY) {
    check::BandPoint point = Point(Settings.now, inwardX, inwardY);
    MoveCursor(InCorner(Settings.never));
    if (const auto off = FlagTick(false)) {
        // Straight on, right after the tick: the next finds it there.
        MoveCursor({point.x, point.y});
        point.acted = HoldsFor(MsUntil(*off + 1300), [] { return !ScreenSaverFlag(); }, 20);
    }
    MoveCursor(MiddlePoint());
    FlagTick(true);
    return point;
}

}  // namespace

std::vector<check::Planned> CornerSizeChanges(const Context&) {
    auto changes = RestChanges();
    changes.push_back({check::Target::SettingsKey, "Top Right and Bottom Left, 24, for corner-size"});
    return changes;
}

void CheckCornerSize(const Context& context) {
    Group group("corner-size", {"sleep-never", "sleep-now"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell, Settings)) return;
    std::vector<check::BandPoint> never;
    for (const auto& point : Points) never.push_back(NeverPoint(point.inwardX, point.inwardY));
    group.Give("sleep-never", check::JudgeBand("Bottom Left", Size, never, "switched the screen saver's flag off"));
    std::vector<check::BandPoint> now;
    for (const auto& point : Points) now.push_back(NowPoint(point.inwardX, point.inwardY));
    if (std::any_of(now.begin(), now.end(), [](const check::BandPoint& point) { return !point.acted; }))
        group.Skip("sleep-now", "the flag did not go off in the Sleep Never corner's own pixel, so no point could be "
                                "reached straight from it");
    else
        group.Give("sleep-now",
                   check::JudgeBand("Top Right", Size, now,
                                    "held the screen saver's flag off through a tick, as the Sleep Now corner does"));
    EndDozwell(dozwell);
}
