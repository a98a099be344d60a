// Sleep Never: the screen saver's on/off setting, on before the visit, is
// off at every sample while the cursor rests in the corner and on again
// soon after it leaves, and the user's profile is not written meanwhile;
// the display request is held meanwhile, gone after, and switching watching
// off with the menu's Dozwell Active item ends it.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/DisplayRequest.h"
#include "desktop/Dozwell.h"
#include "desktop/Ticks.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

constexpr const char* ProfileValue = "ScreenSaveActive";

bool FlagOff() { return !ScreenSaverFlag(); }

std::optional<check::RegistryValue> Profile() { return ReadValue(check::DesktopKey, ProfileValue); }

}  // namespace

std::vector<check::Planned> SleepNeverChanges(const Context&) { return RestChanges(); }

void CheckSleepNever(const Context& context) {
    Group group("sleep-never", {"flag-off", "flag-back", "profile-untouched", "display-request",
                                "display-request-ends", "watching-off-ends-request"});
    const std::string noPowercfg = PowercfgUnavailable();
    const check::RequestAnswer unasked = {check::Request::Unknown, noPowercfg};
    PrepareRest();
    check::FlagVisit visit;
    visit.notOnBefore = FlagNotOnBefore();
    Dozwell dozwell;
    if (!StartPrepared(context, group, dozwell)) return;
    // Through a tick, the cursor still in the middle.
    visit.offAtStart = visit.notOnBefore.empty() && !HoldsFor(1200, ScreenSaverFlag);

    const auto before = Profile();
    std::vector<check::ProfileRead> later;
    MoveCursor(NeverCornerPoint());
    const DWORD rested = GetTickCount();
    // One tick finds the cursor there: within a second, and a margin.
    const bool off = WaitUntil(2500, FlagOff, 20);
    const DWORD offAt = GetTickCount();
    if (off) {
        visit.offAfter = offAt - rested;
        later.push_back({"when the setting went off", Profile()});
        SampleHold(visit, offAt);
        later.push_back({Format("%.1f s into the rest", (GetTickCount() - offAt) / 1000.0), Profile()});
    }
    const check::RequestAnswer during = noPowercfg.empty() ? DisplayRequestOf(dozwell.process) : unasked;
    group.Give("display-request", check::JudgeRequestHeld(during));
    if (off && !visit.onAgainAt && !FlagOff()) visit.onAgainAt = GetTickCount() - offAt;
    group.Give("flag-off", check::JudgeFlagOff(visit));

    MoveCursor(MiddlePoint());
    const DWORD left = GetTickCount();
    if (off && WaitUntil(2000, ScreenSaverFlag, 20)) visit.backAfter = GetTickCount() - left;
    group.Give("flag-back", check::JudgeFlagBack(visit));
    later.push_back({"after the visit", Profile()});
    group.Give("profile-untouched", check::JudgeProfileUntouched(check::DesktopKey, ProfileValue, before, later));
    const check::RequestAnswer after = noPowercfg.empty() ? DisplayRequestOf(dozwell.process) : unasked;
    group.Give("display-request-ends", check::JudgeRequestGone(during, after, "after the cursor left the corner"));

    if (!noPowercfg.empty()) {
        group.Skip("watching-off-ends-request", noPowercfg);
    } else {
        MoveCursor(NeverCornerPoint());
        WaitUntil(2500, FlagOff);
        const check::RequestAnswer again = DisplayRequestOf(dozwell.process);
        if (again.request == check::Request::Held) SendCommand(dozwell, CmdActive);
        const check::RequestAnswer switched =
            again.request == check::Request::Held ? DisplayRequestOf(dozwell.process) : again;
        group.Give("watching-off-ends-request",
                   check::JudgeRequestGone(again, switched,
                                           "right after watching was switched off with the menu's Dozwell Active "
                                           "item, the cursor still in the corner"));
        MoveCursor(MiddlePoint());
    }
    EndDozwell(dozwell);
}
