// The tray icon's picture and tip, as the screen shows them beside probe
// icons of the checker's own that show Dozwell's own pictures: ActiveIcon
// at rest, before the corners' visits and after them; NeverIcon in the
// Sleep Never corner; NowIcon on the Sleep Now corner's first tick, which
// the visit is timed to leave before its second, so that no screen saver
// starts; the tip "Dozwell Active" throughout.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "desktop/TrayPictures.h"
#include "desktop/TrayTips.h"
#include "judges/Tray.h"
#include "verdicts/Report.h"

namespace {

constexpr const char* ActiveTip = "Dozwell Active";

}  // namespace

std::vector<check::Planned> TrayChanges(const Context&) { return RestChanges(); }

void CheckTray(const Context& context) {
    Group group("tray", {"picture-rest", "picture-sleep-never", "picture-sleep-now", "tip"});
    const auto others = WineTrayIcons();
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    TrayView view = OpenTrayView(context, dozwell, others);
    const TipWay tips = FindTipWay(view);
    const auto tip = [&](const char* when) {
        return check::TipSeen{DozwellTip(tips, view, dozwell, ActiveTip), when};
    };
    std::vector<check::IconSeen> rest = {LookAtIcon(view, dozwell, "at rest")};
    std::vector<check::TipSeen> tipsSeen = {tip("at rest")};

    // A corner's picture is the first that differs from the one at rest.
    const auto resting = rest.front().shows;
    MoveCursor(NeverCornerPoint());
    const auto off = FlagTick(false);
    const check::IconSeen never = LookAtIcon(view, dozwell, "in the Sleep Never corner", resting);
    if (tips.byName) tipsSeen.push_back(tip("in the Sleep Never corner"));
    MoveCursor(MiddlePoint());
    const auto on = FlagTick(true);
    group.Give("picture-sleep-never", check::JudgePictures(view.unavailable, {never}, check::NeverPicture));

    // In the corner for its first tick alone: the second would start the
    // screen saver.
    const auto tick = on ? on : off;
    if (!tick) {
        group.Skip("picture-sleep-now",
                   "no tick of Dozwell's was seen through the Sleep Never corner (its flag did not change), so a "
                   "visit of the Sleep Now corner could not be timed to leave before the screen saver's start");
    } else {
        SleepUntilBeforeTick(tick, 300);
        MoveCursor(NowCornerPoint());
        const check::IconSeen now = LookAtIcon(view, dozwell, "on the Sleep Now corner's first tick", resting, 750);
        MoveCursor(MiddlePoint());
        group.Give("picture-sleep-now", check::JudgePictures(view.unavailable, {now}, check::NowPicture));
        if (now.shows != resting) rest.push_back(LookAtIcon(view, dozwell, "at rest after the visits", now.shows, 2500));
    }
    if (rest.size() == 1) {
        Sleep(1200);
        rest.push_back(LookAtIcon(view, dozwell, "at rest after the visits"));
    }
    tipsSeen.push_back(tip("after the visits"));
    group.Give("picture-rest", check::JudgePictures(view.unavailable, rest, check::ActivePicture));
    group.Give("tip", check::JudgeTips(tips.unavailable, tips.way, tipsSeen, ActiveTip));
    CloseTrayView(view);
    EndDozwell(dozwell);
}
