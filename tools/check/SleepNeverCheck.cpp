// Sleep Never: the screen saver's on/off setting is off while the cursor
// rests in the corner and on again soon after it leaves; the display
// request is held meanwhile, gone after, and switching watching off with
// the menu's Dozwell Active item ends it.
#include "Checks.h"
#include "Dozwell.h"
#include "Judge.h"
#include "Powercfg.h"
#include "Report.h"
#include "Session.h"
#include "Wait.h"

namespace {

bool FlagOff() { return !ScreenSaverFlag(); }

}  // namespace

void CheckSleepNever(const Context& context) {
    Group group("sleep-never",
                {"flag-off", "flag-back", "display-request", "display-request-ends", "watching-off-ends-request"});
    const std::string noPowercfg = PowercfgUnavailable();
    const check::RequestAnswer unasked = {check::Request::Unknown, noPowercfg};
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NeverCornerPoint());
    // One tick finds the cursor there: within a second, and a margin.
    const bool off = WaitUntil(2500, FlagOff);
    const check::RequestAnswer during = noPowercfg.empty() ? DisplayRequestOf(dozwell.process) : unasked;
    group.Give("display-request", check::JudgeRequestHeld(during));
    if (!off)
        group.Fail("flag-off", "SPI_GETSCREENSAVEACTIVE still TRUE 2.5 s after the cursor came to rest in the corner");
    else if (!HoldsFor(1500, FlagOff))
        group.Fail("flag-off", "FALSE at first, then TRUE again while the cursor still rested in the corner");
    else
        group.Pass("flag-off");

    MoveCursor(MiddlePoint());
    if (!off)
        group.Fail("flag-back", "the setting never went off in the corner, so its coming back could not be seen");
    else if (!WaitUntil(2000, ScreenSaverFlag))
        group.Fail("flag-back", "SPI_GETSCREENSAVEACTIVE still FALSE 2 s after the cursor left the corner");
    else
        group.Pass("flag-back");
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
