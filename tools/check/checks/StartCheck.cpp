// Start: the tray icon is there, the window hidden, and the process declares
// per-monitor DPI awareness v2.
#include "changes/Processes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "desktop/TrayIcon.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

// Shared by both sides of the control run: RunDpiControl makes its window with this class, and
// UndeclaredContext finds it by the same name from the parent process.
constexpr const char* ControlClass = "DozwellCheckDpiControl";

// Signatures for user32 functions looked up at run time, so that a Windows without them gives a
// null pointer to test for.
typedef DPI_AWARENESS_CONTEXT(WINAPI* GetContextFunction)(HWND);
typedef BOOL(WINAPI* EqualFunction)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
typedef BOOL(WINAPI* SetContextFunction)(DPI_AWARENESS_CONTEXT);

// Written by DeclarePerMonitorV2 and read by DpiVerdict; empty if the declaration was never made.
std::string Declared;  // how this process's own declaration went

// Needs AreDpiAwarenessContextsEqual to exist, since the pointer is called unchecked; DpiVerdict
// tests for it first. Contexts are opaque handles, and two that mean the same awareness may differ
// in value, so they are compared through that function and not with ==.
std::string NameOf(DPI_AWARENESS_CONTEXT context) {
    const auto equal = RunTimeFunction<EqualFunction>("user32.dll", "AreDpiAwarenessContextsEqual");
    const struct {
        DPI_AWARENESS_CONTEXT context;
        const char* name;
    } known[] = {
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, check::PerMonitorV2},
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, "per-monitor aware (v1)"},
        {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, "system aware"},
        {DPI_AWARENESS_CONTEXT_UNAWARE, "unaware"},
        {DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED, "unaware, GDI-scaled"},
    };
    if (context == nullptr) return "NULL";
    for (const auto& k : known)
        if (equal(context, k.context)) return k.name;
    return Format("context %p", static_cast<void*>(context));
}

// What the platform shows for the window of a process that declared
// nothing: a copy of the checker in its control mode, whose window is
// hidden, as Dozwell's is.
std::string UndeclaredContext(const Context& context, GetContextFunction getContext, std::string& failed) {
    const Started control = StartInJob(context.self, "--dpi-control");
    if (control.process == nullptr) {
        failed = "the checker could not start its control process: " + control.failed;
        return {};
    }
    HWND window = nullptr;
    // Stops early when the control process exits: a zero wait gives WAIT_TIMEOUT just as long as
    // it runs. A control that could not make its window thus does not cost the full 5 s.
    WaitUntil(5000, [&] {
        window = FindWindowOf(control.id, ControlClass, nullptr, Shown::OrHidden);
        return window != nullptr || WaitForSingleObject(control.process, 0) != WAIT_TIMEOUT;
    });
    std::string name;
    if (window == nullptr)
        failed = "the checker's control process showed no window of class " + std::string(ControlClass);
    else
        name = NameOf(getContext(window));
    // WM_CLOSE makes the default procedure destroy the window, and ControlProc answers the
    // WM_DESTROY by ending the message loop. If the process is still there after 5 s, as when no
    // window was found to close, it is terminated.
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(control.process, 5000) != WAIT_OBJECT_0) TerminateProcess(control.process, 1);
    CloseHandle(control.process);
    return name;
}

check::Verdict DpiVerdict(const Context& context, HWND dozwell) {
    check::DpiAnswers seen;
    const auto getContext = RunTimeFunction<GetContextFunction>("user32.dll", "GetWindowDpiAwarenessContext");
    seen.lookup =
        getContext != nullptr && RunTimeFunction<EqualFunction>("user32.dll", "AreDpiAwarenessContextsEqual") != nullptr;
    if (!seen.lookup) return check::JudgeDpi(seen);
    seen.dozwell = NameOf(getContext(dozwell));
    seen.declared = Declared;
    seen.undeclared = UndeclaredContext(context, getContext, seen.undeclaredFailed);
    // A window made here takes this process's awareness, so the verdict has what really took
    // effect beside what Declared says of the call.
    HWND own = MakeHiddenWindow("DozwellCheckOwnDpi");
    seen.own = NameOf(getContext(own));
    DestroyWindow(own);
    return check::JudgeDpi(seen);
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Has to run before this process makes its windows, and must not run in the control process, whose
// window is there to show the context of a process that declared nothing.
void DeclarePerMonitorV2() {
    // The checker's coordinates must be the screen's own pixels, which a
    // per-monitor aware Dozwell sees.
    const auto set = RunTimeFunction<SetContextFunction>("user32.dll", "SetProcessDpiAwarenessContext");
    if (set == nullptr) {
        Declared = "no SetProcessDpiAwarenessContext; SetProcessDPIAware instead";
        SetProcessDPIAware();
    } else if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        Declared = "SetProcessDpiAwarenessContext succeeded";
    } else {
        // The error is read before SetProcessDPIAware, which could overwrite it.
        Declared = Format("SetProcessDpiAwarenessContext failed with error %lu", GetLastError());
        SetProcessDPIAware();
    }
}

int RunDpiControl() {
    HWND window = MakeHiddenWindow(ControlClass, ControlProc);
    // The exit also ends the parent's wait for the window.
    if (window == nullptr) return 1;
    // Ends by itself should its parent never close it.
    SetTimer(window, 1, 20000, nullptr);
    MSG message;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1. The 20 s timer takes the
    // same way out as the parent's WM_CLOSE: the window is destroyed and WM_DESTROY posts the
    // quit.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) DestroyWindow(window);
        DispatchMessageA(&message);
    }
    return 0;
}

std::vector<check::Planned> StartChanges(const Context&) { return RestChanges(); }

void CheckStart(const Context& context) {
    Group group("start", {"icon", "hidden", "dpi-awareness"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    const std::string unavailable = IconLookupUnavailable();
    check::Answer first = E_FAIL;
    // Each poll overwrites first, so after a timeout it holds the last failed answer for the
    // verdict to use; without a lookup it keeps E_FAIL.
    if (unavailable.empty()) WaitUntil(3000, [&] { return SUCCEEDED(first = IconAnswer(dozwell.window, 1)); });
    group.Give("icon",
               check::JudgeIcon(unavailable, first, unavailable.empty() ? IconAnswer(dozwell.window, 2) : E_FAIL));

    if (IsWindowVisible(dozwell.window))
        group.Fail("hidden", "the window of class Dozwell is visible");
    else
        group.Pass("hidden");

    group.Give("dpi-awareness", DpiVerdict(context, dozwell.window));
    EndDozwell(dozwell);
}
