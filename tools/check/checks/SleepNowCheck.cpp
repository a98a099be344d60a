// Sleep Now: with Blank chosen, the cursor resting in the corner starts the
// real screen saver on the second tick of the visit, and input ends it
// again. A screen saver must not be running before (a desktop idle since
// log-on may start one by itself); the checker's own request by Dozwell's
// route (DefWindowProc with SC_SCREENSAVE, for a hidden window) tells
// whether Windows starts one for it here, and where it does not, one the
// checker starts by another route tells whether one can be seen at all.
#include "changes/Changes.h"
#include "changes/Processes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/ScreenSaver.h"
#include "desktop/Ticks.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

constexpr DWORD StartLimitMs = 8000;
// Fine enough to place a tick of Dozwell's to a few hundredths of a second.
constexpr DWORD TickStepMs = 10;

// What keeps the check from being run here, measured; empty when nothing does.
std::string Obstacles() {
    std::string found;
    const auto add = [&](const std::string& reason) { found += (found.empty() ? "" : "; ") + reason; };
    const std::string blank = NativeSystemFile("scrnsave.scr");
    if (!FileExists(blank)) add("there is no Blank screen saver to choose (" + blank + " is not there)");
    const std::string query = RunningQueryUnavailable();
    if (!query.empty()) add(query);
    if (check::StoredNumber(ReadValue(check::DesktopPolicyKey, "ScreenSaveActive")) == 0)
        add("a policy switches the screen saver off (HKEY_CURRENT_USER\\" + std::string(check::DesktopPolicyKey) +
            ", ScreenSaveActive 0)");
    if (check::StoredNumber(ReadValue(check::DesktopPolicyKey, "ScreenSaverIsSecure")) == 1)
        add("a policy makes the screen saver lock the session (ScreenSaverIsSecure 1 under HKEY_CURRENT_USER\\" +
            std::string(check::DesktopPolicyKey) + "), which the check would do to this desktop");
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

// Ms until a screen saver runs, within StartLimitMs of BEGAN.
std::optional<unsigned> RunsWithin(DWORD began) {
    const DWORD since = GetTickCount() - began;
    if (!WaitUntil(since < StartLimitMs ? StartLimitMs - since : 0, ScreenSaverRuns, TickStepMs)) return std::nullopt;
    return GetTickCount() - began;
}

// The checker's own request by Dozwell's route, from a hidden window of its own.
void TryOwnRequest(check::SaverStart& seen) {
    HWND window = MakeHiddenWindow("DozwellCheckSaverRequest");
    if (window == nullptr) {
        seen.requestFailed = "the checker could not make a hidden window of its own (" + ErrorText(GetLastError()) + ")";
        return;
    }
    const DWORD began = GetTickCount();
    DefWindowProcA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    seen.requestRan = RunsWithin(began);
    if (seen.requestRan && !InputEndsScreenSaver(3000)) CloseScreenSaver();
    DestroyWindow(window);
}

// The checker's own start of the chosen screen saver, for a desktop where
// its request by Dozwell's route started none.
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

// One visit of the Sleep Now corner, timed against a tick of Dozwell's seen
// just before through the Sleep Never corner: its flag goes off on the
// first tick that finds the cursor there, and on again on the first that
// finds it gone. ENDED says, for the first screen saver, whether input
// ended it.
check::SaverVisit Visit(std::optional<bool>& ended) {
    check::SaverVisit visit;
    visit.tick = SeeTick(NeverCornerPoint());
    SleepUntilBeforeTick(visit.tick, 300);
    visit.rested = GetTickCount();
    MoveCursor(NowCornerPoint());
    if (const auto ran = RunsWithin(visit.rested)) visit.seen = visit.rested + *ran;
    if (visit.seen) {
        const bool ends = InputEndsScreenSaver(3000);
        if (!ended) ended = ends;
        if (!ends) CloseScreenSaver();
    }
    MoveCursor(MiddlePoint());
    return visit;
}

}  // namespace

std::vector<check::Planned> SleepNowChanges(const Context&) {
    auto changes = RestChanges();
    changes.insert(changes.end(), {{check::Target::ScreenSaverChosen, "Blank, for sleep-now"},
                                   {check::Target::ScreenSaverIsSecure, "0, so that the screen saver locks nothing, for sleep-now"},
                                   {check::Target::ScreenSaveActive, "1, for sleep-now"},
                                   {check::Target::LiveLock, "off, for sleep-now"}});
    return changes;
}

void CheckSleepNow(const Context& context) {
    Group group("sleep-now", {"saver-starts", "input-ends-it"});
    const std::string obstacles = Obstacles();
    if (!obstacles.empty()) return group.SkipRest(obstacles);
    const std::string locks = LockOff();
    if (!locks.empty()) return group.SkipRest(locks);

    ChangeValue(check::DesktopKey, check::TextValue("SCRNSAVE.EXE", SystemFile("scrnsave.scr")));
    ChangeValue(check::DesktopKey, check::TextValue("ScreenSaverIsSecure", "0"));
    ChangeValue(check::DesktopKey, check::TextValue("ScreenSaveActive", "1"));
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    check::SaverStart seen{.limitMs = StartLimitMs};
    std::optional<bool> ended;
    ZeroInput();
    seen.quietBefore = HoldsFor(2000, [] { return !ScreenSaverRuns(); });
    if (!seen.quietBefore) {
        if (!InputEndsScreenSaver(3000)) CloseScreenSaver();
    } else {
        TryOwnRequest(seen);
        if (!seen.requestRan && seen.requestFailed.empty()) TryOwnStart(seen);
        if (seen.requestRan)
            while (!check::VisitsTell(seen)) seen.visits.push_back(Visit(ended));
    }
    group.Give("saver-starts", check::JudgeSaverStart(seen));
    if (!ended)
        group.Skip("input-ends-it", "no screen saver of Dozwell's ran to be ended");
    else if (*ended)
        group.Pass("input-ends-it");
    else
        group.Fail("input-ends-it", "a screen saver still ran 3 s after mouse input began");
    MoveCursor(MiddlePoint());
    EndDozwell(dozwell);
}
