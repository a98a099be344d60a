#include "desktop/SaverRoute.h"

#include "changes/Changes.h"
#include "changes/Processes.h"
#include "desktop/Dozwell.h"
#include "desktop/ScreenSaver.h"
#include "win32/LiveSettings.h"
#include "win32/Platform.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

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

}  // namespace

std::vector<check::Planned> BlankChanges(const char* part) {
    const std::string forPart = std::string(", for ") + part;
    auto changes = RestChanges();
    changes.insert(changes.end(),
                   {{check::Target::ScreenSaverChosen, "Blank" + forPart},
                    {check::Target::ScreenSaverIsSecure, "0, so that the screen saver locks nothing" + forPart},
                    {check::Target::ScreenSaveActive, "1" + forPart},
                    {check::Target::LiveLock, "off" + forPart}});
    return changes;
}

std::string ChooseNone() {
    const std::string policy = check::TextOf(ReadValue(check::DesktopPolicyKey, "SCRNSAVE.EXE"));
    if (!policy.empty())
        return "a policy chooses the screen saver (HKEY_CURRENT_USER\\" + std::string(check::DesktopPolicyKey) +
               ", SCRNSAVE.EXE \"" + policy + "\"), so none can be taken away for the check";
    RemoveValue(check::DesktopKey, "SCRNSAVE.EXE");
    return {};
}

std::string ChooseBlank() {
    const std::string obstacles = Obstacles();
    if (!obstacles.empty()) return obstacles;
    const std::string locks = LockOff();
    if (!locks.empty()) return locks;
    ChangeValue(check::DesktopKey, check::TextValue("SCRNSAVE.EXE", SystemFile("scrnsave.scr")));
    ChangeValue(check::DesktopKey, check::TextValue("ScreenSaverIsSecure", "0"));
    ChangeValue(check::DesktopKey, check::TextValue("ScreenSaveActive", "1"));
    return {};
}

// Ms until a screen saver runs, within StartLimitMs of BEGAN.
std::optional<unsigned> RunsWithin(DWORD began) {
    const DWORD since = GetTickCount() - began;
    if (!WaitUntil(since < StartLimitMs ? StartLimitMs - since : 0, ScreenSaverRuns, TickStepMs)) return std::nullopt;
    return GetTickCount() - began;
}

void OwnRoute(check::SaverStart& seen) {
    static const check::SaverStart measured = [] {
        check::SaverStart own;
        TryOwnRequest(own);
        if (!own.requestRan && own.requestFailed.empty()) TryOwnStart(own);
        return own;
    }();
    seen.requestFailed = measured.requestFailed;
    seen.requestRan = measured.requestRan;
    seen.fallbackFailed = measured.fallbackFailed;
    seen.fallbackRan = measured.fallbackRan;
}
