// Start: the tray icon is there, the window hidden, and the process declares
// per-monitor DPI awareness v2.
#include "Checks.h"
#include "Dozwell.h"
#include "Report.h"
#include "TrayIcon.h"
#include "Wait.h"

namespace {

// Used both by the control process to make its window and by the checker to find it.
constexpr const char* ControlClass = "DozwellCheckDpiControl";

// These functions are looked up at run time because older Windows lacks them, and a direct import
// would keep the checker from starting there.
typedef DPI_AWARENESS_CONTEXT(WINAPI* GetContextFunction)(HWND);
typedef BOOL(WINAPI* EqualFunction)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
typedef BOOL(WINAPI* SetContextFunction)(DPI_AWARENESS_CONTEXT);

// Written by DeclarePerMonitorV2 and read by DpiVerdict, so the declaration has to come first for
// the verdict to include it.
std::string Declared;  // how this process's own declaration went

template <typename Function>
Function User32Function(const char* name) {
    const FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

std::string NameOf(DPI_AWARENESS_CONTEXT context) {
    const auto equal = User32Function<EqualFunction>("AreDpiAwarenessContextsEqual");
    const struct {
        DPI_AWARENESS_CONTEXT context;
        const char* name;
    } known[] = {
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, "per-monitor aware v2"},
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

HWND MakeWindow(const char* className) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

// What the platform shows for a window of a process that declared nothing:
// a copy of the checker in its control mode.
DPI_AWARENESS_CONTEXT UndeclaredContext(const Context& context, std::string& why) {
    HANDLE control = StartSelf(context, "--dpi-control");
    if (control == nullptr) {
        why = Format("the checker could not start its control process (error %lu)", GetLastError());
        return nullptr;
    }
    const DWORD id = GetProcessId(control);
    HWND window = nullptr;
    WaitUntil(5000, [&] { return (window = FindWindowOf(id, ControlClass, nullptr)) != nullptr; });
    DPI_AWARENESS_CONTEXT answer = nullptr;
    if (window == nullptr)
        why = "the checker's control process showed no window";
    else
        answer = User32Function<GetContextFunction>("GetWindowDpiAwarenessContext")(window);
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(control, 5000) != WAIT_OBJECT_0) TerminateProcess(control, 1);
    CloseHandle(control);
    return answer;
}

void CheckDpiAwareness(Group& group, const Context& context, HWND dozwell) {
    const char* name = "dpi-awareness";
    const auto getContext = User32Function<GetContextFunction>("GetWindowDpiAwarenessContext");
    const auto equal = User32Function<EqualFunction>("AreDpiAwarenessContextsEqual");
    if (getContext == nullptr || equal == nullptr)
        return group.Skip(name, "user32 has no GetWindowDpiAwarenessContext (Windows before 10, version 1607)");
    const DPI_AWARENESS_CONTEXT seen = getContext(dozwell);
    if (seen == nullptr)
        return group.Skip(name, "GetWindowDpiAwarenessContext answers NULL for Dozwell's window" + UnderWine(context));
    // The platform must show v2 where it was declared...
    HWND own = MakeWindow("DozwellCheckOwnDpi");
    const DPI_AWARENESS_CONTEXT ownContext = getContext(own);
    DestroyWindow(own);
    if (!equal(ownContext, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return group.Skip(name, "this system shows no per-monitor awareness v2: the checker declared it (" + Declared +
                                    ") and its own window reads " + NameOf(ownContext) + "; Dozwell's reads " +
                                    NameOf(seen) + UnderWine(context));
    // ...and not where nothing was declared.
    std::string why;
    const DPI_AWARENESS_CONTEXT undeclared = UndeclaredContext(context, why);
    if (undeclared == nullptr) return group.Skip(name, why.empty() ? "the control process's window reads NULL" : why);
    if (equal(undeclared, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return group.Skip(name, "this system shows per-monitor awareness v2 for a process that declared none too");
    if (!equal(seen, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return group.Fail(name, "Dozwell's window is " + NameOf(seen) + ", not per-monitor aware v2");
    group.Pass(name);
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Ends the loop in RunDpiControl whether the window was closed by the checker or destroyed by
    // the timer.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void DeclarePerMonitorV2() {
    // The checker's coordinates must be the screen's own pixels, which a
    // per-monitor aware Dozwell sees.
    const auto set = User32Function<SetContextFunction>("SetProcessDpiAwarenessContext");
    if (set == nullptr) {
        Declared = "no SetProcessDpiAwarenessContext; SetProcessDPIAware instead";
        SetProcessDPIAware();
    } else if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        Declared = "SetProcessDpiAwarenessContext succeeded";
    } else {
        Declared = Format("SetProcessDpiAwarenessContext failed with error %lu", GetLastError());
        SetProcessDPIAware();
    }
}

int RunDpiControl() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ControlProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = ControlClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, ControlClass, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_HIDE);
    // Ends by itself should its parent never close it.
    SetTimer(window, 1, 20000, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) DestroyWindow(window);
        DispatchMessageA(&message);
    }
    return 0;
}

void CheckStart(const Context& context) {
    Group group("start", {"icon", "hidden", "dpi-awareness"});
    if (!context.noDesktop.empty()) return group.SkipRest(context.noDesktop);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    const std::string noLookup = IconLookupUnavailable(context);
    if (!noLookup.empty())
        group.Skip("icon", noLookup);
    else if (!WaitUntil(3000, [&] { return HasIcon(dozwell.window, 1); }))
        group.Fail("icon", "Shell_NotifyIconGetRect finds no icon 1 of Dozwell's window within 3 s of its start");
    else if (HasIcon(dozwell.window, 2))
        group.Skip("icon", "Shell_NotifyIconGetRect also finds an icon 2 of Dozwell's window, which it never adds");
    else
        group.Pass("icon");

    if (IsWindowVisible(dozwell.window))
        group.Fail("hidden", "the window of class Dozwell is visible");
    else
        group.Pass("hidden");

    CheckDpiAwareness(group, context, dozwell.window);
    EndDozwell(dozwell);
}
