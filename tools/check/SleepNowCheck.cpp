// Sleep Now: with Blank chosen, the cursor resting in the corner starts the
// real screen saver, and input ends it again. A screen saver must not be
// running before (a desktop idle since log-on may start one by itself), and
// where none is seen, one the checker starts by another route tells whether
// this desktop can show one running at all.
#include "Checks.h"
#include "Dozwell.h"
#include "Judge.h"
#include "Registry.h"
#include "Report.h"
#include "ScreenSaver.h"
#include "Session.h"
#include "Wait.h"

namespace {

constexpr DWORD StartLimitMs = 8000;

// What keeps the check from being run here, measured; empty when nothing does.
std::string Obstacles() {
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
    return found;
}

// The live lock setting off for the run; empty when it is, else why not.
std::string LockOff() {
    DWORD error = 0;
    const auto lock = ScreenSaverLock(error);
    if (!lock) {
        // A system that does not know the setting (Wine, Windows before
        // Vista) has no lock setting but the registry's.
        if (error == ERROR_INVALID_SPI_VALUE) return {};
        return "the screen saver's live lock setting cannot be read (SPI_GETSCREENSAVESECURE fails with " +
               ErrorText(error) + "), so the check could lock the session";
    }
    if (*lock && !SetScreenSaverLock(false))
        return "the screen saver's live lock setting is on and SPI_SETSCREENSAVESECURE did not switch it off, so "
               "the check would lock the session";
    return {};
}

// The checker's own start of the chosen screen saver, for a desktop where
// Dozwell's was not seen.
void TryOwnStart(check::SaverStart& seen) {
    const Started saver = StartScreenSaver(NativeSystemFile("scrnsave.scr"));
    if (saver.process == nullptr) {
        seen.fallbackFailed = saver.failed;
        return;
    }
    const DWORD began = GetTickCount();
    // One whose process has ended runs no more.
    bool ran = false;
    WaitUntil(StartLimitMs,
              [&] { return (ran = ScreenSaverRuns()) || WaitForSingleObject(saver.process, 0) != WAIT_TIMEOUT; });
    if (ran) seen.fallbackRan = GetTickCount() - began;
    InputEndsScreenSaver(3000);
    if (WaitForSingleObject(saver.process, 0) == WAIT_TIMEOUT) TerminateProcess(saver.process, 0);
    WaitForSingleObject(saver.process, 5000);
    CloseHandle(saver.process);
}

}  // namespace

void CheckSleepNow(const Context& context) {
    Group group("sleep-now", {"saver-starts", "input-ends-it"});
    const std::string obstacles = Obstacles();
    if (!obstacles.empty()) return group.SkipRest(obstacles);
    const std::string locks = LockOff();
    if (!locks.empty()) return group.SkipRest(locks);

    ChangeValue(DesktopKey, TextValue("SCRNSAVE.EXE", SystemFile("scrnsave.scr")));
    ChangeValue(DesktopKey, TextValue("ScreenSaverIsSecure", "0"));
    ChangeValue(DesktopKey, TextValue("ScreenSaveActive", "1"));
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    check::SaverStart seen{.limitMs = StartLimitMs};
    ZeroInput();
    seen.quietBefore = HoldsFor(2000, [] { return !ScreenSaverRuns(); });
    if (!seen.quietBefore) {
        if (!InputEndsScreenSaver(3000)) CloseScreenSaver();
    } else {
        MoveCursor(NowCornerPoint());
        const DWORD began = GetTickCount();
        if (WaitUntil(StartLimitMs, ScreenSaverRuns)) {
            seen.started = GetTickCount() - began;
        } else {
            MoveCursor(MiddlePoint());
            TryOwnStart(seen);
        }
    }
    group.Give("saver-starts", check::JudgeSaverStart(seen));
    if (!seen.started) {
        group.Skip("input-ends-it", "no screen saver of Dozwell's ran to be ended");
    } else if (InputEndsScreenSaver(3000)) {
        group.Pass("input-ends-it");
    } else {
        group.Fail("input-ends-it", "a screen saver still ran 3 s after mouse input began");
        CloseScreenSaver();
    }
    MoveCursor(MiddlePoint());
    EndDozwell(dozwell);
}
