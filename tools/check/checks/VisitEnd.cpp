/*
 * Puts the cursor in the Sleep Never corner, waits for the screen saver's flag to go off, then has
 * the caller's ending begin and waits for the process to end. What was seen of the flag, the end
 * and the exit code is gathered first and turned into verdicts afterwards. DOZWELL has to be
 * running already, and its handle stays open for the caller to close.
 */
#include "checks/VisitEnd.h"

#include "changes/Changes.h"
#include "desktop/TrayIcon.h"
#include "win32/LiveSettings.h"
#include "win32/Wait.h"

void CheckEndDuringVisit(const Context& context, Group& group, Dozwell& dozwell, const Ending& ending) {
    MoveCursor(NeverCornerPoint());
    // One tick finds the cursor there: within a second, and a margin.
    const bool off = WaitUntil(2500, [] { return !ScreenSaverFlag(); });
    const DWORD began = GetTickCount();
    // Set before the ending begins, so that GoneByItself does not report this end as one of
    // Dozwell's own.
    dozwell.ending = true;
    ending.begin();
    DWORD code = 0;
    const bool ended = WaitForEnd(dozwell, ending.limitMs, code);
    const DWORD endedAt = GetTickCount();
    MoveCursor(MiddlePoint());

    const std::string detail = ending.detail();
    const std::string more = detail.empty() ? "" : "; " + detail;
    if (!ended)
        group.Fail("exit-code", Format("Dozwell still ran %lu s after %s", ending.limitMs / 1000, ending.after) + more);
    else if (code != 0)
        group.Fail("exit-code", Format("exit code %lu", code) + more);
    else
        group.Pass("exit-code", Format("ended %.1f s after %s", (endedAt - began) / 1000.0, ending.after) + more);

    if (!off)
        group.Fail("flag-back",
                   "the screen saver's on/off setting never went off in the Sleep Never corner, so its coming back "
                   "could not be seen");
    else if (!ended)
        group.Fail("flag-back", "Dozwell did not end");
    else if (!ScreenSaverFlag())
        group.Fail("flag-back", "SPI_GETSCREENSAVEACTIVE FALSE after Dozwell's end");
    else
        group.Pass("flag-back");

    CheckIconGone(group, "icon-gone", context, dozwell.window, ended, endedAt);
}
