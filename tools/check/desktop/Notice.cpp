/*
 * Looks up Dozwell's message box under the title Dozwell, reads its static text and answers No
 * with a posted message, which returns before the box has acted on it, so a caller that needs it
 * closed must wait.
 */
#include "desktop/Notice.h"

#include "desktop/Dialogs.h"

const char* const NoticeText =
    "Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.\n"
    "Open the Screen Saver Settings now?";

HWND NoticeOf(const Dozwell& dozwell) { return DialogOf(dozwell, "Dozwell"); }

HWND WaitForNotice(const Dozwell& dozwell, DWORD ms) { return WaitForDialog(dozwell, "Dozwell", ms); }

// The icon is another static beside the text.
std::string NoticeTextOf(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    return text != nullptr ? ControlText(text) : std::string();
}

void PressNo(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
}
