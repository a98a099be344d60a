#include "run/PutBackModes.h"

#include "changes/JournalFolder.h"
#include "changes/PutBack.h"
#include "run/OneChecker.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

#include <windows.h>

namespace {

// Started at sign-in by the RunOnce entry, the put-back has a console of
// its own, which would close before anyone read it.
void WaitIfOwnConsole() {
    DWORD processes[2] = {};
    if (GetConsoleProcessList(processes, 2) != 1) return;
    Say("press a key to close this window; it closes by itself in a minute");
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    const DWORD start = GetTickCount();
    for (DWORD since = 0; since < 60000; since = GetTickCount() - start) {
        if (WaitForSingleObject(input, 60000 - since) != WAIT_OBJECT_0) return;
        INPUT_RECORD record = {};
        DWORD read = 0;
        if (!ReadConsoleInputA(input, &record, 1, &read)) return;
        if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace

int PutBackNow(Replay replay) {
    if (const std::string another = AnotherCheckerRuns(); !another.empty()) {
        Say(another);
        return 2;
    }
    const int code = PutBackLeftover(replay);
    WaitIfOwnConsole();
    return code;
}

int Watch(std::uintptr_t checker) {
    // A Ctrl+C in the console is the checker's to answer: it puts back and
    // then ends its watcher.
    SetConsoleCtrlHandler(nullptr, TRUE);
    HANDLE watched = reinterpret_cast<HANDLE>(checker);
    if (WaitForSingleObject(watched, INFINITE) != WAIT_OBJECT_0) {
        Say("--watch is the checker's own: it takes the handle of a checker it was started by");
        return 2;
    }
    CloseHandle(watched);
    if (!ReadJournal()) return 0;
    // Its Dozwell ends with its job; until it has, it could still act on the
    // cursor's move back.
    WaitUntil(5000, [] { return FindWindowA("Dozwell", nullptr) == nullptr; });
    return PutBackNow(Replay::ByWatcher);
}
