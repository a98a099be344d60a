/*
 * Tells whether a screen saver runs, and starts, disturbs and closes one. Windows' own answer is
 * asked first, and a visible window of the saver class stands in where that answer is no or was
 * not written. InputEndsScreenSaver asks this before each move of the mouse. CloseScreenSaver
 * posts close messages and does not wait for them to take effect.
 */
#include "desktop/ScreenSaver.h"

#include "changes/Changes.h"
#include "changes/Processes.h"
#include "win32/Platform.h"
#include "win32/Wait.h"

#include <windows.h>

namespace {

// Neither TRUE nor FALSE, so a call that succeeds without writing its answer can be told from one
// that answers; taken as a plain BOOL, 0x5A5A would read as running.
constexpr BOOL Untouched = 0x5A5A;
constexpr const char* SaverClass = "WindowsScreenSaverClass";

BOOL CALLBACK CloseSaverWindow(HWND window, LPARAM) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) || lstrcmpA(className, SaverClass) == 0) PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

bool ScreenSaverRuns() {
    BOOL running = Untouched;
    if (SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running != Untouched && running != FALSE)
        return true;
    HWND saver = FindWindowA(SaverClass, nullptr);
    return saver != nullptr && IsWindowVisible(saver);
}

std::string RunningQueryUnavailable() {
    BOOL running = Untouched;
    const BOOL ok = SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    if (!ok) return "SPI_GETSCREENSAVERRUNNING fails with " + ErrorText(GetLastError());
    if (running == Untouched)
        return "SPI_GETSCREENSAVERRUNNING returns TRUE but leaves its answer unwritten, so whether a screen saver "
               "runs cannot be read";
    return {};
}

void ZeroInput() { MoveMouseBy(0, 0); }

bool InputEndsScreenSaver(unsigned ms) {
    int direction = 1;
    return WaitUntil(
        ms,
        [&] {
            if (!ScreenSaverRuns()) return true;
            // Moves large enough for a screen saver not to take them for
            // jitter, drifting away from the corner: back in it, Dozwell
            // would start the screen saver again.
            const int step = direction > 0 ? 60 : -30;
            // Each pair of moves nets 30 on both axes: 60, back to 30, on to 90, back to 60.
            MoveMouseBy(step, step);
            direction = -direction;
            return false;
        },
        250);
}

void CloseScreenSaver() {
    // Older Windows run it on a desktop of its own.
    HDESK desktop = OpenDesktopA("Screen-saver", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_WRITEOBJECTS);
    // Null where no such desktop can be opened, and then just the window on this desktop is asked
    // to close.
    if (desktop != nullptr) {
        EnumDesktopWindows(desktop, CloseSaverWindow, 0);
        CloseDesktop(desktop);
    }
    HWND saver = FindWindowA(SaverClass, nullptr);
    if (saver != nullptr) PostMessageA(saver, WM_CLOSE, 0, 0);
}

Started StartScreenSaver(const std::string& scr) { return StartInJob(scr, "/s"); }
