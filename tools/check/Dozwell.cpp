/*
 * Starts, finds, commands and ends a Dozwell process for the checks. StartAtRest writes the
 * settings, centres the cursor and calls StartDozwell, which fills a Dozwell with the process
 * handle, its id and the main window. The other calls work through that record: commands go to the
 * window, while Running and WaitForEnd ask the process handle. A successful start must be paired
 * with EndDozwell, which closes the handle and empties the record; a failed one has done so
 * itself.
 */
#include "Dozwell.h"

#include "Registry.h"
#include "Report.h"
#include "Session.h"
#include "Wait.h"

#include <cstdint>
#include <vector>

namespace {

// Stores the int as four bytes, lowest first, typed REG_NONE. 258 is 0x102 and becomes 02 01 00
// 00; going through uint32_t gives -1 as FF FF FF FF.
check::RegistryValue Number(const char* name, int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {name,
            REG_NONE,
            {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)}};
}

// Carries the criteria into the EnumWindows callback and the match back out. A null title accepts
// any title.
struct WindowSearch {
    DWORD process;
    const char* className;
    const char* title;
    bool visibleOnly;
    HWND found;
};

// TRUE means go on to the next window, FALSE stops at the first match. Class and title must match
// in full, case included.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || (search->visibleOnly && !IsWindowVisible(window))) return TRUE;
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->className) != 0) return TRUE;
    if (search->title != nullptr) {
        char title[256] = {};
        GetWindowTextA(window, title, sizeof title);
        if (lstrcmpA(title, search->title) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND FindTopLevel(DWORD process, const char* className, const char* title, bool visibleOnly) {
    WindowSearch search{process, className, title, visibleOnly, nullptr};
    // EnumWindows also returns FALSE when the callback stops it, so its result cannot tell success
    // from failure; found, still null without a match, does.
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool WriteSettings(const DozwellSettings& settings) {
    // "dummy" copies Never, and comes first, as Dozwell writes them.
    return ReplaceKey(SettingsKey,
                      {Number("dummy", settings.never), Number("Never", settings.never), Number("Now", settings.now),
                       Number("CornerSize", settings.cornerSize), Number("LaunchStart", settings.launchStart)});
}

// On false, why holds the reason and dozwell is empty again.
bool StartDozwell(const Context& context, Dozwell& dozwell, std::string& why) {
    // The quotes keep a path with spaces together as one argument.
    std::string line = "\"" + context.exe + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(context.exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        why = Format("CreateProcess failed with error %lu", GetLastError());
        return false;
    }
    CloseHandle(started.hThread);
    dozwell = {started.hProcess, started.dwProcessId, nullptr};
    // Registered before the wait, so the process is already tracked while its window is still
    // awaited.
    TrackDozwell(dozwell.process);
    if (!WaitUntil(10000,
                   [&] {
                       // Hidden windows count too, since the main window need not be visible. The
                       // process is checked as well, so an early end is noticed without sitting
                       // out the 10 s.
                       dozwell.window = FindTopLevel(dozwell.id, "Dozwell", "Dozwell", false);
                       return dozwell.window != nullptr || !Running(dozwell);
                   }) ||
        dozwell.window == nullptr) {
        DWORD code = 0;
        // A wait of 0 ms only asks whether the process has ended, and code is used only when it
        // has.
        why = WaitForEnd(dozwell, 0, code) ? Format("it ended with exit code %lu before its window came", code)
                                           : "no window of class Dozwell, title Dozwell, within 10 s";
        EndDozwell(dozwell);
        return false;
    }
    // Up once it waits in its message loop. A sent message alone does not
    // tell: it may be answered while the window's creation waits on the
    // shell for the tray icon, before the window is hidden.
    WaitForInputIdle(dozwell.process, 5000);
    DWORD_PTR answer = 0;
    // WM_NULL does nothing; a reply shows that the window's thread is handling messages. A timeout
    // here does not turn the start into a failure.
    SendMessageTimeoutA(dozwell.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return true;
}

// Settings and cursor are set before the process exists, so it starts with them in place and the
// pointer away from both corners. On failure the group's remaining checks are failed here.
bool StartAtRest(const Context& context, Group& group, Dozwell& dozwell) {
    WriteSettings({});
    MoveCursor(MiddlePoint());
    std::string why;
    if (StartDozwell(context, dozwell, why)) return true;
    group.FailRest("Dozwell did not start: " + why);
    return false;
}

// The order matters: a flag that never went off would be on at the end anyway, and while Dozwell
// runs the flag says nothing about its end.
void CheckFlagBackAfterEnd(Group& group, const char* name, bool wentOff, bool ended) {
    if (!wentOff)
        group.Fail(name, "the flag never went off in the Sleep Never corner, so its coming back could not be seen");
    else if (!ended)
        group.Fail(name, "Dozwell did not end");
    else if (!ScreenSaverFlag())
        group.Fail(name, "SPI_GETSCREENSAVEACTIVE FALSE after Dozwell's end");
    else
        group.Pass(name);
}

bool Running(const Dozwell& dozwell) {
    // A zero wait that times out means the process has not ended. The handle stays valid after the
    // end, so asking later is fine.
    return dozwell.process != nullptr && WaitForSingleObject(dozwell.process, 0) == WAIT_TIMEOUT;
}

// Leaves code untouched when the process has not ended in time. The wait decides, not the exit
// code, because a process may itself exit with 259, the value of STILL_ACTIVE.
bool WaitForEnd(const Dozwell& dozwell, DWORD ms, DWORD& code) {
    if (dozwell.process == nullptr || WaitForSingleObject(dozwell.process, ms) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(dozwell.process, &code) != FALSE;
}

// Asks for Exit, waits up to 10 s, then terminates. Calling it again does nothing, as the record
// is emptied at the end.
void EndDozwell(Dozwell& dozwell) {
    if (dozwell.process == nullptr) return;
    DWORD code = 0;
    // A message posted to a null window would land in the checker's own thread queue, hence the
    // window test.
    if (Running(dozwell) && dozwell.window != nullptr) PostCommand(dozwell, CmdExit);
    if (!WaitForEnd(dozwell, 10000, code)) {
        TerminateProcess(dozwell.process, 1);
        WaitForSingleObject(dozwell.process, 5000);
    }
    // Told before the handle is closed, so the tracked handle is still open up to this point.
    TrackDozwell(nullptr);
    CloseHandle(dozwell.process);
    dozwell = {};
}

// True means the message was answered within 5 s; the answer itself is dropped. PostCommand's true
// means only that it was queued.
bool SendCommand(const Dozwell& dozwell, WORD command) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(dozwell.window, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
}

bool PostCommand(const Dozwell& dozwell, WORD command) {
    return PostMessageA(dozwell.window, WM_COMMAND, command, 0) != FALSE;
}

HWND FindWindowOf(DWORD process, const char* className, const char* title) {
    return FindTopLevel(process, className, title, true);
}

POINT NowCornerPoint() { return {0, 0}; }

// Coordinates start at 0, so on a 1920 x 1080 primary screen the last pixel is 1919,1079.
POINT NeverCornerPoint() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

POINT MiddlePoint() { return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}; }

bool MoveCursor(POINT point) {
    if (!SetCursorPos(point.x, point.y)) return false;
    // Until GetCursorPos agrees, Dozwell's next tick might not see the move.
    return WaitUntil(1000, [&] {
        POINT now = {};
        return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
    });
}
