// "Launch screen saver at startup" on: the screen saver starts as Dozwell
// starts, judged where the checker's own request by Dozwell's route starts
// one; with no screen saver chosen, Dozwell's notice comes instead.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/Notice.h"
#include "desktop/SaverRoute.h"
#include "desktop/ScreenSaver.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

// Checks what a start with launchStart on brings, in two runs of Dozwell. SaverStarts chooses a
// blank screen saver, tries the checker's own route to it and then times Dozwell's start against
// it; NoticeInstead chooses none and waits for a notice. CheckLaunch runs them in that order and
// owns both Dozwell objects, so each run leaves its own verdict.
const DozwellSettings Launching = {.launchStart = 1};

// The guard set by a start watches DOZWELL, which outlives the group's verdicts.
void SaverStarts(const Context& context, Group& group, Dozwell& dozwell) {
    const std::string obstacles = ChooseBlank();
    if (!obstacles.empty()) return group.Skip("saver-starts", obstacles);
    check::SaverStart seen{.limitMs = StartLimitMs};
    PrepareRest(Launching);
    ZeroInput();
    // A screen saver already running in these 2 s would be mistaken for one Dozwell started, so
    // the checker's own attempt is made only after a quiet spell.
    seen.quietBefore = HoldsFor(2000, [] { return !ScreenSaverRuns(); });
    if (seen.quietBefore) OwnRoute(seen);
    // Without a working route or a quiet start the result could say nothing about Dozwell, so it
    // is judged without starting it.
    if (!check::SaverRouteUnavailable(seen).empty() || !seen.quietBefore)
        return group.Give("saver-starts", check::JudgeLaunchStart(seen, std::nullopt));
    // Taken before the start, so the time Dozwell needs to come up counts towards the limit.
    const DWORD began = GetTickCount();
    if (!StartPrepared(context, group, dozwell)) return;
    const auto ran = RunsWithin(began);
    // Input is tried first, as a user would end it; a screen saver still there after 3 s is
    // closed, so that it does not run on into the next check.
    if (ran && !InputEndsScreenSaver(3000)) CloseScreenSaver();
    group.Give("saver-starts", check::JudgeLaunchStart(seen, ran));
    EndDozwell(dozwell);
}

void NoticeInstead(const Context& context, Group& group, Dozwell& dozwell) {
    if (const std::string none = ChooseNone(); !none.empty()) return group.Skip("notice-instead", none);
    if (!StartAtRest(context, group, dozwell, Launching)) return;
    HWND notice = WaitForNotice(dozwell, 4000);
    if (notice != nullptr) {
        PressNo(notice);
        group.Pass("notice-instead");
    } else {
        group.Fail("notice-instead", "no notice of Dozwell's within 4 s of its start with Launch screen saver at startup "
                                     "on and no screen saver chosen");
    }
    EndDozwell(dozwell);
}

}  // namespace

std::vector<check::Planned> LaunchChanges(const Context&) {
    auto changes = BlankChanges("launch");
    changes.push_back({check::Target::SettingsKey, "Launch screen saver at startup on, for launch"});
    changes.push_back({check::Target::ScreenSaverChosen, "none, for launch"});
    return changes;
}

void CheckLaunch(const Context& context) {
    Group group("launch", {"saver-starts", "notice-instead"});
    Dozwell starting;
    Dozwell noticing;
    SaverStarts(context, group, starting);
    NoticeInstead(context, group, noticing);
}
