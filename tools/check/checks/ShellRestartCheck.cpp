// Explorer restart, only when asked for: Explorer is ended and starts again,
// and Dozwell's icon is back within 10 s of the new taskbar.
#include "changes/Changes.h"
#include "changes/Processes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/TrayIcon.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

// Null while there is no taskbar, which is how the waits in CheckShellRestart tell that it has not
// come back yet.
HWND Taskbar() { return FindWindowA("Shell_TrayWnd", nullptr); }

// Ends the process of the taskbar; empty when it ended, else what was seen.
std::string EndTaskbarsProcess() {
    DWORD id = 0;
    // With no taskbar the call fails and id stays 0; OpenProcess refuses process 0, so that case
    // comes out as the "could not open" text, not as a crash.
    GetWindowThreadProcessId(Taskbar(), &id);
    HANDLE explorer = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (explorer == nullptr) return Format("could not open Explorer's process %lu (error %lu)", id, GetLastError());
    const bool ended = EndExplorer(explorer);
    CloseHandle(explorer);
    return ended ? "" : "Explorer did not end";
}

}  // namespace

std::vector<check::Planned> ShellRestartChanges(const Context& context) {
    // Matches the early return in CheckShellRestart: without the option nothing is changed, so
    // nothing is planned.
    if (!context.restartShell) return {};
    auto changes = RestChanges();
    changes.push_back({check::Target::Shell, {}});
    return changes;
}

void CheckShellRestart(const Context& context) {
    Group group("explorer-restart", {"icon-back"});
    if (!context.restartShell)
        return group.SkipRest("not asked for: it ends Explorer and starts it again (run with --restart-shell)");
    const std::string noLookup = IconLookupUnavailable();
    if (!noLookup.empty()) return group.SkipRest(noLookup);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    // The icon has to be seen before Explorer ends; otherwise its absence afterwards would say
    // nothing about the restart. Explorer is left running when this wait fails.
    if (!WaitUntil(3000, [&] { return HasIcon(dozwell.window, 1); })) {
        group.Fail("icon-back", "no icon of Dozwell's before the restart");
    } else if (const std::string failed = EndTaskbarsProcess(); !failed.empty()) {
        group.Fail("icon-back", failed);
    } else {
        bool startedHere = false;
        // Windows gets 10 s to bring the taskbar back by itself. Starting Explorer here is the
        // fallback, with up to 30 s more, so the wait can last about 40 s. Its result is dropped
        // because the next test looks for the taskbar afresh.
        if (!WaitUntil(10000, [] { return Taskbar() != nullptr; })) {
            startedHere = StartExplorer();
            WaitUntil(30000, [] { return Taskbar() != nullptr; });
        }
        if (Taskbar() == nullptr)
            group.Fail("icon-back", "no taskbar came back after Explorer ended");
        else if (WaitUntil(10000, [&] { return HasIcon(dozwell.window, 1); }))
            group.Pass("icon-back");
        else
            group.Fail("icon-back", std::string("no icon of Dozwell's within 10 s of the new taskbar (Explorer ") +
                                        (startedHere ? "started by the checker" : "started again by Windows") + ")");
    }
    EndDozwell(dozwell);
}
