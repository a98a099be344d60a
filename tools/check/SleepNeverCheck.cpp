// Sleep Never: the flag is off while the cursor rests in the corner and on
// again soon after it leaves; the display request is held meanwhile, gone
// after, and switching watching off ends it.
#include "Checks.h"
#include "Dozwell.h"
#include "Powercfg.h"
#include "Report.h"
#include "Session.h"
#include "Wait.h"

namespace {

bool FlagOff() { return !ScreenSaverFlag(); }

void CheckRequest(Group& group, const char* name, const Context& context, const std::string& unavailable,
                  Request wanted, const char* when) {
    if (!unavailable.empty()) return group.Skip(name, unavailable);
    std::string why;
    const Request seen = DisplayRequestOf(context.exe, why);
    if (seen == Request::Unknown) return group.Fail(name, why);
    if (seen != wanted)
        return group.Fail(name, std::string(seen == Request::Held ? "a" : "no") +
                                    " display request of Dozwell under DISPLAY in powercfg /requests " + when);
    group.Pass(name);
}

}  // namespace

void CheckSleepNever(const Context& context) {
    Group group("sleep-never",
                {"flag-off", "flag-back", "display-request", "display-request-ends", "watching-off-ends-request"});
    if (!context.noDesktop.empty()) return group.SkipRest(context.noDesktop);
    const std::string noPowercfg = PowercfgUnavailable(context);
    SetScreenSaverFlag(true);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NeverCornerPoint());
    // One tick finds the cursor there: within a second, and a margin.
    const bool off = WaitUntil(2500, FlagOff);
    CheckRequest(group, "display-request", context, noPowercfg, Request::Held, "while the cursor rests in the corner");
    if (!off)
        group.Fail("flag-off", "SPI_GETSCREENSAVEACTIVE still TRUE 2.5 s after the cursor came to rest in the corner");
    else if (!HoldsFor(1500, FlagOff))
        group.Fail("flag-off", "FALSE at first, then TRUE again while the cursor still rested in the corner");
    else
        group.Pass("flag-off");

    MoveCursor(MiddlePoint());
    if (!off)
        group.Fail("flag-back", "the flag never went off in the corner, so its coming back could not be seen");
    else if (!WaitUntil(2000, ScreenSaverFlag))
        group.Fail("flag-back", "SPI_GETSCREENSAVEACTIVE still FALSE 2 s after the cursor left the corner");
    else
        group.Pass("flag-back");
    CheckRequest(group, "display-request-ends", context, noPowercfg, Request::NotHeld, "after the cursor left");

    const char* name = "watching-off-ends-request";
    if (!noPowercfg.empty()) {
        group.Skip(name, noPowercfg);
    } else {
        MoveCursor(NeverCornerPoint());
        WaitUntil(2500, FlagOff);
        std::string why;
        if (DisplayRequestOf(context.exe, why) != Request::Held) {
            group.Fail(name, "no display request in the visit to end" + (why.empty() ? "" : ": " + why));
        } else {
            SendCommand(dozwell, CmdActive);
            CheckRequest(group, name, context, noPowercfg, Request::NotHeld,
                         "right after watching was switched off (command 104) in the corner");
        }
        MoveCursor(MiddlePoint());
    }
    EndDozwell(dozwell);
}
