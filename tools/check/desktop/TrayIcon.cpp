/*
 * Asks the shell where an icon is and takes the failure of that question as the icon's absence.
 * Two probes vouch for this: MeasureLookup shows whether an icon of the checker's own is found,
 * and MeasureDeadIcon whether the shell keeps the icon of a process that ended without removing
 * it. CheckIconGone brings both together with the answer for Dozwell's icon and hands them to the
 * judge. Both results are kept in statics, so each is measured at most once a run.
 */
#include "desktop/TrayIcon.h"

#include "changes/Processes.h"
#include "win32/Wait.h"

#include <shellapi.h>

namespace {

constexpr const char* ProbeClass = "DozwellCheckIconProbe";

typedef HRESULT(WINAPI* GetRectFunction)(const NOTIFYICONIDENTIFIER*, RECT*);

// Found at run time, as Windows before 7 has no such function.
GetRectFunction GetRect() { return RunTimeFunction<GetRectFunction>("shell32.dll", "Shell_NotifyIconGetRect"); }

check::Answer AskRect(HWND window, UINT id, RECT& rect) {
    const GetRectFunction getRect = GetRect();
    if (getRect == nullptr) return E_NOTIMPL;
    NOTIFYICONIDENTIFIER icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = id;
    return getRect(&icon, &rect);
}

check::IconLookup MeasureLookup() {
    check::IconLookup lookup;
    lookup.taskbar = FindWindowA("Shell_TrayWnd", nullptr) != nullptr;
    lookup.getRect = GetRect() != nullptr;
    if (!lookup.taskbar || !lookup.getRect) return lookup;
    HWND probe = MakeHiddenWindow(ProbeClass);
    // Asked before the icon is added: a success here would mean that the shell answers for icons
    // that do not exist.
    lookup.none = IconAnswer(probe, 1);
    lookup.probeAdded = ShowProbeIcon(probe, NIM_ADD);
    if (lookup.probeAdded) {
        // Each try overwrites lookup.probe, so after a timeout it holds the last failure.
        WaitUntil(3000, [&] { return SUCCEEDED(lookup.probe = IconAnswer(probe, 1)); });
        ShowProbeIcon(probe, NIM_DELETE);
    }
    DestroyWindow(probe);
    return lookup;
}

check::DeadIconProbe MeasureDeadIcon(const Context& context) {
    const Started probe = StartInJob(context.self, "--icon-probe");
    if (probe.process == nullptr) return {.failed = "the checker could not start its probe process: " + probe.failed};
    HWND window = nullptr;
    const auto alive = [&] { return WaitForSingleObject(probe.process, 0) == WAIT_TIMEOUT; };
    // Also ends when the process dies, so a probe that failed to start up does not cost the full 5
    // s.
    WaitUntil(5000,
              [&] { return (window = FindWindowOf(probe.id, ProbeClass, nullptr, Shown::OrHidden)) || !alive(); });
    check::DeadIconProbe seen;
    if (window == nullptr)
        seen.failed = "the checker's probe process showed no window";
    else if (!WaitUntil(3000, [&] { return HasIcon(window, 1); }))
        seen.failed = "Shell_NotifyIconGetRect does not find the icon of the checker's probe process";
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(probe.process, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(probe.process, 1);
        WaitForSingleObject(probe.process, 5000);
    }
    const DWORD endedAt = GetTickCount();
    if (seen.failed.empty()) {
        // The same delay as CheckIconGone gives Dozwell's icon, so that the two answers compare.
        SleepUntil(endedAt, check::IconGoneDelayMs);
        seen.after = IconAnswer(window, 1);
    }
    CloseHandle(probe.process);
    // Ending that way told the shell nothing, so what the probe left in the tray is removed from
    // here.
    if (window != nullptr) DeleteIcon(window, 1);
    return seen;
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Gone as a killed program goes: the shell is not told.
    if (message == WM_CLOSE || message == WM_TIMER) ExitProcess(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool ShowProbeIcon(HWND window, DWORD message) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpyA(icon.szTip, ProbeTip);
    return Shell_NotifyIconA(message, &icon) != FALSE;
}

std::string IconLookupUnavailable() {
    static const std::string reason = check::IconLookupUnavailable(MeasureLookup());
    return reason;
}

check::Answer IconAnswer(HWND window, UINT id) {
    RECT rect = {};
    return AskRect(window, id, rect);
}

std::optional<RECT> IconRect(HWND window, UINT id) {
    RECT rect = {};
    if (FAILED(AskRect(window, id, rect))) return std::nullopt;
    return rect;
}

void DeleteIcon(HWND window, UINT id) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = id;
    Shell_NotifyIconA(NIM_DELETE, &icon);
}

bool HasIcon(HWND window, UINT id) { return SUCCEEDED(IconAnswer(window, id)); }

void CheckIconGone(Group& group, const char* name, const Context& context, HWND window, bool ended, DWORD endedAt) {
    const std::string unavailable = IconLookupUnavailable();
    // Stays a failure where the shell was not asked, so nothing is deleted below on its account.
    check::Answer after = E_FAIL;
    if (unavailable.empty() && ended) {
        SleepUntil(endedAt, check::IconGoneDelayMs);
        after = IconAnswer(window, 1);
    }
    // Measured only where it can change the verdict, and once.
    static std::string deadUnavailable;
    // Kept apart from the text, as an empty deadUnavailable is also a valid result.
    static bool deadMeasured = false;
    if (unavailable.empty() && ended && FAILED(after) && !deadMeasured) {
        deadUnavailable = check::DeadIconsUnavailable(MeasureDeadIcon(context));
        deadMeasured = true;
    }
    // Not left behind for the user.
    if (SUCCEEDED(after)) DeleteIcon(window, 1);
    group.Give(name, check::JudgeIconGone(unavailable, ended, after, deadUnavailable));
}

int RunIconProbe() {
    HWND window = MakeHiddenWindow(ProbeClass, ProbeProc);
    if (window == nullptr || !ShowProbeIcon(window, NIM_ADD)) return 1;
    // Ends by itself should its parent never close it.
    SetTimer(window, 1, 20000, nullptr);
    // ProbeProc ends the whole process, so the return after this loop is not the usual way out.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
