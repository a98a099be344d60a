#include "app/MainWindow.h"

#include "app/CommandLine.h"
#include "app/TrayMenu.h"
#include "dialogs/SaverNotice.h"
#include "platform/RunTimeFunction.h"
#include "res/ResourceIds.h"
#include "settings/SettingsStore.h"
#include "shared/AppState.h"
#include "tray/Tray.h"
#include "watch/Hold.h"
#include "watch/ScreenSaver.h"
#include "watch/Watch.h"

// A taskbar announces itself with this when it comes, and again after a restart that lost every icon.
static UINT TaskbarCreatedMessage = 0;

static const char WindowClassName[] = "Dozwell";

// Windows stretches the dialogs of a program that does not say it draws at the
// display's scale: per monitor from Windows 10 1703 on, else at the session's.
static void DeclareDpiAwareness() {
    if (const auto setContext =
            RunTimeFunction<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT)>("user32.dll", "SetProcessDpiAwarenessContext"))
        setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    else if (const auto setAware = RunTimeFunction<BOOL(WINAPI*)()>("user32.dll", "SetProcessDPIAware"))
        setAware();
}

// An elevated program hears nothing the unelevated shell broadcasts unless it
// lets that one message through: its window from Windows 7 on, the whole
// process on Vista.
static void LetTaskbarCreatedThrough(HWND window) {
    if (TaskbarCreatedMessage == 0) return;
    if (const auto changeWindowFilter =
            RunTimeFunction<BOOL(WINAPI*)(HWND, UINT, DWORD, void*)>("user32.dll", "ChangeWindowMessageFilterEx"))
        changeWindowFilter(window, TaskbarCreatedMessage, MSGFLT_ALLOW, nullptr);
    else if (const auto changeFilter =
                 RunTimeFunction<BOOL(WINAPI*)(UINT, DWORD)>("user32.dll", "ChangeWindowMessageFilter"))
        changeFilter(TaskbarCreatedMessage, MSGFLT_ADD);
}

// However the program ends, nothing is left running to undo what a visit did.
static void ReleaseEverythingAtExit() {
    ReleaseHoldAtExit();
    TakeIconFromTray();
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
    ReleaseEverythingAtExit();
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
    PutIconInTray();

    LoadSettings();
    NormaliseSettings();
    // The session may have ended while the shell kept the first add waiting.
    if (Settings.LaunchStart == 1 && !Leaving) return StartScreenSaver(window);
    return 0;
}

// The window was destroyed from outside: take the icon with it and end.
LRESULT OnDestroy(HWND) {
    Leaving = true;
    TakeIconFromTray();
    PostQuitMessage(0);
    return 0;
}

// No taskbar took the icon in two minutes: without it nothing of Dozwell can
// be reached, so the user is told, in front of their windows, and it ends.
// While the shell keeps the delete waiting, the session may end, or a
// taskbar come and take the icon: then there is nothing to tell.
static LRESULT OnTaskbarNeverCame(HWND window) {
    ReleaseEverythingAtExit();
    if (Leaving || !TaskbarAwaited) return 0;
    Leaving = true;
    MessageBoxA(window, "Error creating Shell Icon", "Error", MB_ICONWARNING | MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
    PostQuitMessage(0);
    return 0;
}

// A tick: the corners are watched, and the icon is kept with the tick's
// picture: an owed one that the corners asked nothing of the shell for is
// asked for, and with watching off, when the corners ask nothing, it is
// modified as at rest, so that a lost one is found. The wait is judged
// first, so that giving up takes no more than its one delete.
LRESULT OnTimer(HWND window) {
    if (Leaving) return 0;
    if (TaskbarWaitIsOver()) return OnTaskbarNeverCame(window);
    TrayIconAsked = false;
    const LRESULT result = WatchCorners(window);
    if ((TrayIconOwed || Active == 0) && !TrayIconAsked) ShowTrayIcon();
    return result;
}

// The session ends, or the Restart Manager closes us for an installer. Windows
// may end the process as soon as this returns: give everything back now.
LRESULT OnEndSession(HWND window, WPARAM ending, LPARAM how) {
    if (ending == FALSE) return 0;
    Leaving = true;
    KillTimer(window, WatchTimer);
    ReleaseEverythingAtExit();
    // Closed by the Restart Manager, the session goes on: the program ends itself.
    if ((how & ENDSESSION_CLOSEAPP) != 0) PostQuitMessage(0);
    return 0;
}

// A taskbar came up, new or restarted without our icon: the icon is put
// there as it stands, and asked for on later ticks if it is refused.
LRESULT OnTaskbarCreated() {
    if (Leaving) return 0;
    OfferIconToNewTaskbar();
    return 0;
}
