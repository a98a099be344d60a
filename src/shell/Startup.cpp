#include "shell/Startup.h"

#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "shell/SaverNotice.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "watch/ScreenSaver.h"
#include "watch/Watch.h"

HINSTANCE AppInstance = nullptr;
HMENU TrayPopup = nullptr;
std::int32_t IconHidden = 0;
bool Leaving = false;
bool IconOwed = false;

// The start: a taskbar that has not come two minutes later never will.
static DWORD IconOwedSince = 0;

// The shell announces a restart with this; it has lost every tray icon then.
static UINT TaskbarCreatedMessage = 0;

static const char WindowClassName[] = "Dozwell";

// A function of user32.dll that an older Windows may lack, looked up at run
// time so that the program starts there all the same; null when it is missing.
// The program imports from user32.dll, so the module is there.
static void (*User32Function(const char* name))() {
    return reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), name));
}

// Windows stretches the dialogs of a program that does not say it draws at
// the display's scale, and their text comes out blurred. Per monitor from
// Windows 10 1703 on; before that, at the scale the session started with.
static void DeclareDpiAwareness() {
    typedef BOOL(WINAPI * ContextFunction)(DPI_AWARENESS_CONTEXT);
    typedef BOOL(WINAPI * AwareFunction)();
    if (const auto setContext = User32Function("SetProcessDpiAwarenessContext")) {
        reinterpret_cast<ContextFunction>(setContext)(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    } else if (const auto setAware = User32Function("SetProcessDPIAware")) {
        reinterpret_cast<AwareFunction>(setAware)();
    }
}

// An elevated program hears nothing that the unelevated shell broadcasts
// unless it lets that one message through; Windows before 7 has no way to.
static void LetTaskbarCreatedThrough(HWND window) {
    typedef BOOL(WINAPI * MessageFilterFunction)(HWND, UINT, DWORD, void*);
    if (TaskbarCreatedMessage == 0) return;
    const auto changeFilter = reinterpret_cast<MessageFilterFunction>(User32Function("ChangeWindowMessageFilterEx"));
    if (changeFilter != nullptr) changeFilter(window, TaskbarCreatedMessage, MSGFLT_ALLOW, nullptr);
}

// However the program ends, nothing is left running to undo what a visit
// did: the user's screen saver, the display and the tray get it back now.
static void GiveEverythingBack() {
    GiveHoldBackAtEnd();
    RemoveTrayIcon();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before any window: a window's scale is fixed when it is created.
    DeclareDpiAwareness();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(AppIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = MAKEINTRESOURCEA(TrayMenu);
    windowClass.lpszClassName = WindowClassName;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(AppIcon));
    RegisterClassExA(&windowClass);
    TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");

    AppInstance = instance;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, WindowClassName, "Dozwell", WS_OVERLAPPED, 0, 0,
                                  0, 0, nullptr, nullptr, instance, nullptr);
    // Without its window nothing of the program works and nothing could end it.
    if (window == nullptr) return 1;
    LetTaskbarCreatedThrough(window);
    ShowWindow(window, SW_HIDE);
    SetTimer(window, WatchTimer, WatchPeriod, nullptr);
    InitCommonControls();

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) != 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(window, WatchTimer);
    GiveEverythingBack();
    return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate(window);
        case WM_DESTROY: return OnDestroy(window);
        case WM_COMMAND: return OnCommand(window, LOWORD(wParam));
        case WM_TIMER: return OnTimer(window);
        case WM_INITMENU: return OnInitMenu();
        case TrayCallbackMessage: return OnTrayEvent(window, LOWORD(lParam));
        case SaverRequestedMessage: return OnSaverRequested(window);
        // Nothing to save or ask: the session may end whenever Windows likes.
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION: return OnEndSession(window, wParam, lParam);
        default: break;
    }
    if (TaskbarCreatedMessage != 0 && message == TaskbarCreatedMessage) return OnTaskbarCreated();
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window is being created: take the menu, prepare and show the tray icon,
// load the user's settings, and start the screen saver if they asked for it.
LRESULT OnCreate(HWND window) {
    TrayPopup = GetSubMenu(GetMenu(window), 0);

    FillTrayRecord(window);
    SetTrayTip("Dozwell Active");
    SetTrayImage(ActiveIcon);

    IconHidden = HasNoShowSwitch(GetCommandLineA()) ? 1 : 0;
    // At sign-in the taskbar is often not ready yet: the icon is owed until it is.
    if (IconHidden == 0) {
        IconOwedSince = GetTickCount();
        IconOwed = !AddTrayIcon();
    }

    LoadSettings();
    NormaliseSettings();
    if (Settings.LaunchStart == 1) return StartScreenSaver(window);
    return 0;
}

// Puts the icon in the tray. A refused add may mean that the shell has it
// already (it took an earlier add but answered late): a modify tells.
static bool PutIconInTray() {
    if (!AddTrayIcon()) {
        if (!ModifyTrayIcon()) return false;
        TrayIconShown = 1;
    }
    IconOwed = false;
    return true;
}

// No taskbar took the icon in two minutes: without it nothing of Dozwell can
// be reached, so the user is told, in front of their windows, and it ends.
static LRESULT OnTaskbarNeverCame(HWND window) {
    Leaving = true;
    IconOwed = false;
    GiveEverythingBack();
    MessageBoxA(window, "Error creating Shell Icon", "Error", MB_ICONWARNING | MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
    PostQuitMessage(0);
    return 0;
}

// A tick: the icon a late taskbar owes us is asked for again (the time is
// measured, as ticks come late inside modal loops), then the corners are watched.
LRESULT OnTimer(HWND window) {
    if (Leaving) return 0;
    if (IconOwed && !PutIconInTray() && GetTickCount() - IconOwedSince >= TaskbarWait)
        return OnTaskbarNeverCame(window);
    return WatchCorners(window);
}

// The window was destroyed from outside: take the icon with it and end.
LRESULT OnDestroy(HWND) {
    DeleteTrayIcon();
    PostQuitMessage(0);
    return 0;
}

// The session ends (log-off, shut-down), or the Restart Manager closes us for
// an installer. Windows may end the process as soon as this returns, and the
// code after the message loop would never run: give everything back now,
// and let no later tick take the hold again. Closed by the Restart Manager,
// the session goes on, and the program ends itself.
LRESULT OnEndSession(HWND window, WPARAM ending, LPARAM how) {
    if (ending == FALSE) return 0;
    Leaving = true;
    KillTimer(window, WatchTimer);
    GiveEverythingBack();
    if ((how & ENDSESSION_CLOSEAPP) != 0) PostQuitMessage(0);
    return 0;
}

// A taskbar came up: a new one, or one that restarted and lost our icon. Put
// the icon there as it stands, a hidden one only if a corner visit is showing
// it; otherwise a hidden icon comes back by itself on the next visit.
LRESULT OnTaskbarCreated() {
    if (Leaving) return 0;
    const bool wasShown = TrayIconShown == 1;
    TrayIconShown = 0;
    if (IconHidden != 0 && !wasShown) return 0;
    PutIconInTray();
    return 0;
}
