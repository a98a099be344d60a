// Exit from the tray menu during a Sleep Never visit: exit code 0, the icon
// gone, the flag back on.
#include "Checks.h"
#include "Dozwell.h"
#include "Report.h"
#include "Session.h"
#include "TrayIcon.h"
#include "Wait.h"

void CheckExit(const Context& context) {
    Group group("exit", {"exit-code", "icon-gone", "flag-back"});
    if (!context.noDesktop.empty()) return group.SkipRest(context.noDesktop);
    // Set on beforehand, so that a flag found off later went off during this run.
    SetScreenSaverFlag(true);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NeverCornerPoint());
    // Kept for the last check, where a flag that is on proves nothing unless it was off before.
    const bool off = WaitUntil(2500, [] { return !ScreenSaverFlag(); });
    PostCommand(dozwell, CmdExit);
    DWORD code = 0;
    const bool ended = WaitForEnd(dozwell, 10000, code);
    // Only after the wait, so that Exit meets Dozwell with the cursor still in the corner.
    MoveCursor(MiddlePoint());

    if (!ended)
        group.Fail("exit-code", "Dozwell still ran 10 s after Exit");
    else if (code != 0)
        group.Fail("exit-code", Format("exit code %lu", code));
    else
        group.Pass("exit-code");
    CheckIconGone(group, "icon-gone", context, dozwell.window, ended);
    CheckFlagBackAfterEnd(group, "flag-back", off, ended);
    // Comes last because it clears dozwell.window, which the icon check needs, and closes the
    // process handle.
    EndDozwell(dozwell);
}
