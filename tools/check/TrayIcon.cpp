#include "TrayIcon.h"

#include <shellapi.h>

namespace {

typedef HRESULT(WINAPI* GetRectFunction)(const NOTIFYICONIDENTIFIER*, RECT*);

GetRectFunction GetRect() {
    const HMODULE shell32 = LoadLibraryA("shell32.dll");
    const FARPROC found = shell32 != nullptr ? GetProcAddress(shell32, "Shell_NotifyIconGetRect") : nullptr;
    return reinterpret_cast<GetRectFunction>(reinterpret_cast<void (*)()>(found));
}

HRESULT QueryIcon(HWND window, UINT id) {
    const GetRectFunction getRect = GetRect();
    if (getRect == nullptr) return E_NOTIMPL;
    NOTIFYICONIDENTIFIER icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = id;
    RECT rect = {};
    return getRect(&icon, &rect);
}

HWND MakeProbeWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DozwellCheckIconProbe";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}

// The window and the ID 1 together are the icon's key, so NIM_DELETE must name the window that
// NIM_ADD did, and lookups must ask for ID 1.
bool ProbeIcon(HWND window, DWORD message) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpyA(icon.szTip, "dozwell-check probe");
    return Shell_NotifyIconA(message, &icon) != FALSE;
}

// Empty when an icon outlives its destroyed window; else what was seen.
std::string MeasureDeadIcons() {
    HWND window = MakeProbeWindow();
    if (window == nullptr) return "the checker could not make a window for its probe icon";
    if (!ProbeIcon(window, NIM_ADD)) {
        DestroyWindow(window);
        return "the shell refused the checker's probe icon";
    }
    std::string seen;
    if (QueryIcon(window, 1) != S_OK) seen = "the checker's own probe icon was not found after its add";
    DestroyWindow(window);
    if (seen.empty() && QueryIcon(window, 1) != S_OK)
        seen =
            "the shell drops the icon of a destroyed window by itself: the checker's probe icon vanished with "
            "its window, so an absent icon says nothing of Dozwell";
    // The handle is gone, its value is still the icon's key.
    ProbeIcon(window, NIM_DELETE);
    return seen;
}

}  // namespace

std::string IconLookupUnavailable(const Context& context) {
    static const std::string reason = [&]() -> std::string {
        if (FindWindowA("Shell_TrayWnd", nullptr) == nullptr)
            return "no taskbar on this desktop (no window of class Shell_TrayWnd)";
        if (GetRect() == nullptr) return "shell32 has no Shell_NotifyIconGetRect (Windows before 7)";
        // A window without icons: the answer must be a failure.
        HWND probe = MakeProbeWindow();
        const HRESULT none = QueryIcon(probe, 1);
        DestroyWindow(probe);
        if (none == E_NOTIMPL)
            return "Shell_NotifyIconGetRect answers E_NOTIMPL (0x80004001): the shell cannot say which icons it "
                   "holds" +
                   UnderWine(context);
        if (SUCCEEDED(none))
            return Format("Shell_NotifyIconGetRect answers 0x%08lx for a window that has no icon",
                          static_cast<unsigned long>(none)) +
                   UnderWine(context);
        return {};
    }();
    return reason;
}

bool HasIcon(HWND window, UINT id) { return QueryIcon(window, id) == S_OK; }

void CheckIconGone(Group& group, const char* name, const Context& context, HWND window, bool ended) {
    const std::string unavailable = IconLookupUnavailable(context);
    if (!unavailable.empty()) return group.Skip(name, unavailable);
    if (!ended) return group.Fail(name, "Dozwell did not end");
    if (HasIcon(window, 1)) {
        group.Fail(name, "Shell_NotifyIconGetRect still finds icon 1 of Dozwell's window after its end");
        // Not left behind for the user.
        NOTIFYICONDATAA icon = {};
        icon.cbSize = sizeof icon;
        icon.hWnd = window;
        icon.uID = 1;
        Shell_NotifyIconA(NIM_DELETE, &icon);
        return;
    }
    static const std::string lingers = MeasureDeadIcons();
    if (!lingers.empty()) return group.Skip(name, lingers);
    group.Pass(name);
}
