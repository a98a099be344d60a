// Watching switched off with the menu's Dozwell Active item: the item
// unchecked, the question mark's picture and the tip "Dozwell Inactive"; a
// rest in the Sleep Now corner starts nothing, and one in the Sleep Never
// corner leaves the screen saver's flag as it was. With no screen saver
// chosen, a start would bring Dozwell's notice. Switched on again, all of it
// back: the item checked, ActiveIcon, "Dozwell Active", and both corners act.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Menu.h"
#include "desktop/Notice.h"
#include "desktop/SaverRoute.h"
#include "desktop/Ticks.h"
#include "desktop/TrayPictures.h"
#include "desktop/TrayTips.h"
#include "judges/Menu.h"
#include "judges/Tray.h"
#include "judges/Watching.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/Wait.h"

namespace {

constexpr const char* InactiveTip = "Dozwell Inactive";
constexpr const char* ActiveTip = "Dozwell Active";
// Two ticks, and a margin: the second would start the screen saver.
constexpr DWORD RestMs = 2600;

// The menu's Dozwell Active item chosen; whether the menu opened and closed.
bool Toggle(const Dozwell& dozwell) {
    HWND menu = OpenTrayMenu(dozwell);
    return menu != nullptr && ChooseFromMenu(dozwell, menu, 'o');
}

// A rest in the Sleep Now corner; whether Dozwell's notice came.
bool NoticeFromRest(const Dozwell& dozwell) {
    MoveCursor(NowCornerPoint());
    HWND notice = WaitForNotice(dozwell, RestMs + 1000);
    MoveCursor(MiddlePoint());
    if (notice != nullptr) PressNo(notice);
    return notice != nullptr;
}

}  // namespace

std::vector<check::Planned> WatchingOffChanges(const Context&) {
    auto changes = RestChanges();
    changes.push_back({check::Target::ScreenSaverChosen, "none, for watching-off"});
    return changes;
}

void CheckWatchingOff(const Context& context) {
    Group group("watching-off",
                {"item-unchecked", "picture", "tip", "sleep-now-idle", "sleep-never-idle", "on-again"});
    if (const std::string none = ChooseNone(); !none.empty()) return group.SkipRest(none);
    const auto others = WineTrayIcons();
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    TrayView view = OpenTrayView(context, dozwell, others);
    const TipWay tips = FindTipWay(view);

    if (!Toggle(dozwell)) {
        group.FailRest("the menu's Dozwell Active item could not be chosen: the menu did not open, or did not close");
        CloseTrayView(view);
        return EndDozwell(dozwell);
    }
    group.Give("item-unchecked", check::JudgeActiveMark(LookAtTrayMenu(context, dozwell), false));
    std::vector<check::IconSeen> off = {
        LookAtIcon(view, dozwell, "once watching was switched off", check::ActivePicture)};
    check::OffSeen seen;
    seen.noticeWhileOff = NoticeFromRest(dozwell);
    MoveCursor(NeverCornerPoint());
    seen.flagOffWhileOff = !HoldsFor(RestMs, ScreenSaverFlag, 20);
    MoveCursor(MiddlePoint());
    off.push_back(LookAtIcon(view, dozwell, "after rests in both corners"));
    group.Give("picture", check::JudgePictures(view.unavailable, off, check::InactivePicture));
    group.Give("tip", check::JudgeTips(tips.unavailable, tips.way,
                                       {{DozwellTip(tips, view, dozwell, InactiveTip), "with watching off"}},
                                       InactiveTip));
    group.Give("sleep-never-idle", check::JudgeSleepNeverIdle(seen));

    const bool on = Toggle(dozwell);
    std::vector<std::pair<std::string, check::Verdict>> again;
    if (on) {
        again.push_back({"the item", check::JudgeActiveMark(LookAtTrayMenu(context, dozwell), true)});
        again.push_back({"the picture",
                         check::JudgePictures(view.unavailable,
                                              {LookAtIcon(view, dozwell, "once watching was switched on again",
                                                          check::InactivePicture)},
                                              check::ActivePicture)});
        again.push_back({"the tip", check::JudgeTips(tips.unavailable, tips.way,
                                                     {{DozwellTip(tips, view, dozwell, ActiveTip),
                                                       "with watching on again"}},
                                                     ActiveTip)});
        MoveCursor(NeverCornerPoint());
        seen.flagOffWhenOn = FlagTick(false).has_value();
        MoveCursor(MiddlePoint());
        FlagTick(true);
        again.push_back({"the Sleep Never corner",
                         seen.flagOffWhenOn
                             ? check::Verdict{check::Kind::Pass, {}}
                             : check::Verdict{check::Kind::Fail, "the flag did not go off within 2.5 s of a rest there"}});
        if (!seen.noticeWhileOff) {
            seen.noticeWhenOn = NoticeFromRest(dozwell);
            again.push_back({"the Sleep Now corner",
                             seen.noticeWhenOn ? check::Verdict{check::Kind::Pass, {}}
                                               : check::Verdict{check::Kind::Fail,
                                                                "no notice of a start within 3.6 s of a rest there"}});
        }
    }
    group.Give("sleep-now-idle", check::JudgeSleepNowIdle(seen));
    if (!on)
        group.Fail("on-again", "the menu's Dozwell Active item could not be chosen a second time");
    else
        group.Give("on-again", check::AllOf(again));
    CloseTrayView(view);
    EndDozwell(dozwell);
}
