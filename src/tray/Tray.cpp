#include "tray/Tray.h"

#include "shared/AppState.h"
#include "shared/WindowMessages.h"

NOTIFYICONDATAA TrayIcon;
bool TrayIconShown = false;

void FillTrayRecord(HWND window) {
    TrayIcon.cbSize = TrayRecordSize;
    TrayIcon.hWnd = window;
    TrayIcon.uID = 1;
    TrayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIcon.uCallbackMessage = TrayCallbackMessage;
}

// The shell reads the first form's 64-byte tip, so a longer text is cut to
// fit rather than written past it.
void SetTrayTip(const char* text) {
    int length = 0;
    while (length < TrayTipSize - 1 && text[length] != 0) {
        TrayIcon.szTip[length] = text[length];
        length += 1;
    }
    TrayIcon.szTip[length] = 0;
}

// The shell sees the new image only at the next add or modify.
void SetTrayImage(int image) { TrayIcon.hIcon = LoadIconA(AppInstance, MAKEINTRESOURCEA(image)); }

BOOL AddTrayIcon() {
    const BOOL added = Shell_NotifyIconA(NIM_ADD, &TrayIcon);
    if (added) TrayIconShown = true;
    return added;
}

BOOL ModifyTrayIcon() { return Shell_NotifyIconA(NIM_MODIFY, &TrayIcon); }

BOOL DeleteTrayIcon() {
    const BOOL deleted = Shell_NotifyIconA(NIM_DELETE, &TrayIcon);
    if (deleted) TrayIconShown = false;
    return deleted;
}
