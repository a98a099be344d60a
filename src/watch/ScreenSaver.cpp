/*
 * Requests the screen saver through default window handling, then posts the follow-up whatever the
 * result.
 */
#include "watch/ScreenSaver.h"

#include "shared/WindowMessages.h"

LRESULT StartScreenSaver(HWND window) {
    const LRESULT started = DefWindowProcA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    PostMessageA(window, SaverRequestedMessage, 0, 0);
    return started;
}
