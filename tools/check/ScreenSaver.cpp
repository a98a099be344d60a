#include "ScreenSaver.h"

#include "Platform.h"
#include "Wait.h"

#include <windows.h>

namespace {

constexpr BOOL Untouched = 0x5A5A;

BOOL CALLBACK CloseSaverWindow(HWND window, LPARAM) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) || lstrcmpA(className, "WindowsScreenSaverClass") == 0)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

bool ScreenSaverRunning(bool& answered) {
    BOOL running = Untouched;
    answered = SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running != Untouched;
    return answered && running != FALSE;
}

std::string RunningQueryUnavailable() {
    BOOL running = Untouched;
    const BOOL ok = SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    if (!ok) return Format("SPI_GETSCREENSAVERRUNNING fails (error %lu)", GetLastError());
    if (running == Untouched)
        return "SPI_GETSCREENSAVERRUNNING returns TRUE but leaves its answer unwritten, so whether a screen saver "
               "runs cannot be read";
    return {};
}

bool OwnRequestStartsScreenSaver(unsigned ms) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DozwellCheckSaverProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (window == nullptr) return false;
    DefWindowProcA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    const bool started = WaitUntil(ms, [] {
        PumpMessages();
        bool answered = false;
        return ScreenSaverRunning(answered);
    });
    DestroyWindow(window);
    return started;
}

bool InputEndsScreenSaver(unsigned ms) {
    int direction = 1;
    return WaitUntil(
        ms,
        [&] {
            bool answered = false;
            if (!ScreenSaverRunning(answered)) return true;
            // Moves large enough for a screen saver not to take them for
            // jitter, drifting away from the corner: back in it, Dozwell
            // would start the screen saver again.
            INPUT input = {};
            input.type = INPUT_MOUSE;
            input.mi.dx = direction > 0 ? 60 : -30;
            input.mi.dy = input.mi.dx;
            input.mi.dwFlags = MOUSEEVENTF_MOVE;
            SendInput(1, &input, sizeof input);
            direction = -direction;
            return false;
        },
        250);
}

void CloseScreenSaver() {
    // Older Windows run it on a desktop of its own.
    HDESK desktop = OpenDesktopA("Screen-saver", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_WRITEOBJECTS);
    if (desktop != nullptr) {
        EnumDesktopWindows(desktop, CloseSaverWindow, 0);
        CloseDesktop(desktop);
    }
    HWND saver = FindWindowA("WindowsScreenSaverClass", nullptr);
    if (saver != nullptr) PostMessageA(saver, WM_CLOSE, 0, 0);
}
