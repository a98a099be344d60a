/*
 * Starts, drives and ends the Dozwell that a check works on, with the Dozwell struct carrying its
 * process handle, id and window from call to call. StartAtRest puts settings, flag and cursor in
 * place before the start, StartPrepared starts it and sets the group's guard, and EndDozwell
 * closes the handle and empties the struct. The guard, GoneByItself, and the checks share the
 * ENDING mark, which decides whether an end counts as Dozwell's own doing. Commands go to the
 * window, so they need a started Dozwell.
 */
#include "desktop/Dozwell.h"

#include "changes/Changes.h"
#include "changes/Processes.h"
#include "changes/PutBack.h"
#include "desktop/CrashDialog.h"
#include "judges/Crash.h"
#include "verdicts/Report.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

#include <cstdint>
#include <vector>

bool WriteSettings(const DozwellSettings& settings) { return ReplaceKey(check::SettingsKey, check::StoredForm(settings)); }

bool StartDozwell(const Context& context, Dozwell& dozwell, std::string& why, const std::string& arguments) {
    const Started started = StartInJob(context.exe, arguments);
    if (started.process == nullptr)
        Stop("Windows did not let the checker start " + context.exe + ": " + started.failed +
             (started.error == 4551 ? "; an application control policy such as Smart App Control blocks it here" : "") +
             ", so nothing of Dozwell could be checked");
    dozwell = {started.process, started.id, nullptr};
    // Its dialogs and notice come to the front, as for a program the user started.
    AllowSetForegroundWindow(started.id);
    // The wait also stops when the process ends, so a true result does not yet mean a window;
    // hence the second test.
    if (!WaitUntil(10000,
                   [&] {
                       dozwell.window = FindWindowOf(dozwell.id, "Dozwell", "Dozwell", Shown::OrHidden);
                       return dozwell.window != nullptr || !Running(dozwell);
                   }) ||
        dozwell.window == nullptr) {
        DWORD code = 0;
        // With 0 ms this only asks whether the process has ended. It has to come before
        // EndDozwell, which gives up the handle.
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
    SendMessageTimeoutA(dozwell.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return true;
}

// Has to name each thing that PrepareRest touches; a change added there needs its entry here.
std::vector<check::Planned> RestChanges() {
    return {{check::Target::SettingsKey, "a first start's settings"},
            {check::Target::LiveFlag, "on"},
            {check::Target::Cursor, {}}};
}

void PrepareRest(const DozwellSettings& settings) {
    WriteSettings(settings);
    SetScreenSaverFlag(true);
    MoveCursor(MiddlePoint());
}

bool StartAtRest(const Context& context, Group& group, Dozwell& dozwell, const DozwellSettings& settings,
                 const std::string& arguments) {
    PrepareRest(settings);
    return StartPrepared(context, group, dozwell, arguments);
}

bool StartPrepared(const Context& context, Group& group, Dozwell& dozwell, const std::string& arguments) {
    std::string why;
    if (!StartDozwell(context, dozwell, why, arguments)) {
        group.FailRest("Dozwell did not start: " + why);
        return false;
    }
    // Called later through references, so both objects have to live as long as the group may call
    // it. It sees ENDING and the handle as they are at that moment, not as they were at the start.
    group.Guard([&context, &dozwell] { return GoneByItself(context, dozwell); });
    return true;
}

std::string GoneByItself(const Context& context, Dozwell& dozwell) {
    if (dozwell.process == nullptr || dozwell.ending) return {};
    check::Gone gone;
    DWORD code = 0;
    if (Running(dozwell)) {
        HWND dialog = nullptr;
        gone.dialog = CrashDialogFor(context.exe, dialog);
        if (gone.dialog.empty()) return {};
        // The user would close it; the process ends with its crash then.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        gone.ended = WaitForEnd(dozwell, 5000, code);
    } else {
        gone.ended = WaitForEnd(dozwell, 0, code);
    }
    // The code is filled in only when the end was seen; a process that outlives its closed dialog
    // by 5 s has none.
    if (gone.ended) gone.code = code;
    // Nothing of it is looked at again.
    dozwell.ending = true;
    return check::GoneText(gone);
}

bool Running(const Dozwell& dozwell) {
    return dozwell.process != nullptr && WaitForSingleObject(dozwell.process, 0) == WAIT_TIMEOUT;
}

bool WaitForEnd(const Dozwell& dozwell, DWORD ms, DWORD& code) {
    if (dozwell.process == nullptr || WaitForSingleObject(dozwell.process, ms) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(dozwell.process, &code) != FALSE;
}

void EndDozwell(Dozwell& dozwell) {
    if (dozwell.process == nullptr) return;
    DWORD code = 0;
    if (Running(dozwell) && dozwell.window != nullptr) PostCommand(dozwell, CmdExit);
    // A process without a window gets no Exit, so it has these 10 s to end by itself before it is
    // ended by force.
    if (!WaitForEnd(dozwell, 10000, code)) {
        TerminateProcess(dozwell.process, 1);
        WaitForSingleObject(dozwell.process, 5000);
    }
    CloseHandle(dozwell.process);
    // The null handle makes a second EndDozwell, or a guard called after this one, return at once.
    dozwell = {};
}

bool SendCommand(const Dozwell& dozwell, WORD command) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(dozwell.window, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
}

bool PostCommand(const Dozwell& dozwell, WORD command) {
    return PostMessageA(dozwell.window, WM_COMMAND, command, 0) != FALSE;
}

POINT NowCornerPoint() { return {0, 0}; }

POINT NeverCornerPoint() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

POINT MiddlePoint() { return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}; }

// Inward means left from a right edge and up from a bottom one, and the last pixel is the size
// less one: on 1920 by 1080, BottomRight with 5 and 2 gives 1914, 1077.
POINT InCorner(int corner, int inwardX, int inwardY) {
    const bool right = corner == check::TopRight || corner == check::BottomRight;
    const bool bottom = corner == check::BottomLeft || corner == check::BottomRight;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return {right ? width - 1 - inwardX : inwardX, bottom ? height - 1 - inwardY : inwardY};
}
