// Sleep Now: with Blank chosen, the cursor resting in the corner starts the
// real screen saver within 3 s, and input ends it again.
#include "Checks.h"
#include "Dozwell.h"
#include "Registry.h"
#include "Report.h"
#include "ScreenSaver.h"
#include "Session.h"
#include "Wait.h"

namespace {

// What keeps the check from being run here, measured; empty when nothing does.
std::string Obstacles(const Context& context) {
    std::string found;
    const auto add = [&](const std::string& reason) { found += (found.empty() ? "" : "; ") + reason; };
    const std::string blank = NativeSystemFile("scrnsave.scr");
    if (!FileExists(blank)) add("there is no Blank screen saver to choose (" + blank + " is not there)");
    const std::string query = RunningQueryUnavailable();
    if (!query.empty()) add(query);
    if (TextOf(ReadValue(DesktopPolicyKey, "ScreenSaveActive")) == "0")
        add("a policy switches the screen saver off (HKEY_CURRENT_USER\\" + std::string(DesktopPolicyKey) +
            ", ScreenSaveActive 0)");
    if (TextOf(ReadValue(DesktopPolicyKey, "ScreenSaverIsSecure")) == "1")
        add("a policy makes the screen saver lock the session (ScreenSaverIsSecure 1 under HKEY_CURRENT_USER\\" +
            std::string(DesktopPolicyKey) + "), which the check would do to this desktop");
    bool answered = false;
    if (query.empty() && ScreenSaverRunning(answered)) add("a screen saver is running already");
    if (!found.empty()) found += UnderWine(context);
    return found;
}

bool Runs() {
    bool answered = false;
    return ScreenSaverRunning(answered);
}

}  // namespace

void CheckSleepNow(const Context& context) {
    Group group("sleep-now", {"saver-starts", "input-ends-it"});
    if (!context.noDesktop.empty()) return group.SkipRest(context.noDesktop);
    const std::string obstacles = Obstacles(context);
    if (!obstacles.empty()) return group.SkipRest(obstacles);

    ChangeValue(DesktopKey, TextValue("SCRNSAVE.EXE", SystemFile("scrnsave.scr")));
    ChangeValue(DesktopKey, TextValue("ScreenSaverIsSecure", "0"));
    ChangeValue(DesktopKey, TextValue("ScreenSaveActive", "1"));
    SetScreenSaverFlag(true);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NowCornerPoint());
    if (WaitUntil(3000, Runs)) {
        group.Pass("saver-starts");
        if (InputEndsScreenSaver(3000)) {
            group.Pass("input-ends-it");
        } else {
            group.Fail("input-ends-it", "SPI_GETSCREENSAVERRUNNING still TRUE 3 s after mouse input began");
            CloseScreenSaver();
        }
    } else {
        MoveCursor(MiddlePoint());
        // Whether this desktop starts one for any program that asks.
        if (OwnRequestStartsScreenSaver(3000)) {
            group.Fail("saver-starts",
                       "SPI_GETSCREENSAVERRUNNING stayed FALSE for 3 s with the cursor in the Sleep Now corner, "
                       "while the checker's own SC_SCREENSAVE request then started the screen saver");
            if (!InputEndsScreenSaver(3000)) CloseScreenSaver();
        } else {
            group.Skip("saver-starts",
                       "this desktop starts no screen saver for a program's request: SPI_GETSCREENSAVERRUNNING stayed "
                       "FALSE for 3 s after Dozwell's and again after the checker's own (SC_SCREENSAVE)" +
                           UnderWine(context));
        }
        group.Skip("input-ends-it", "no screen saver ran to be ended");
    }
    MoveCursor(MiddlePoint());
    EndDozwell(dozwell);
}
