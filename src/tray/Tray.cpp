#include "tray/Tray.h"

#include "res/ResourceIds.h"
#include "shared/AppState.h"
#include "shared/WindowMessages.h"

NOTIFYICONDATAA TrayIcon;
std::int32_t IconHidden = 0;
bool TrayIconShown = false;
bool TrayIconOwed = false;
bool VisitShowsIcon = false;
bool TaskbarAwaited = false;
bool TrayIconAsked = false;

// The start: a taskbar that has not come two minutes later never will.
static DWORD StartedAt = 0;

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

// The icon is in the tray: nothing is owed, and the sign-in's taskbar has come.
static void IconTaken() {
    TrayIconShown = true;
    TrayIconOwed = false;
    TaskbarAwaited = false;
}

// At sign-in the taskbar is often not ready yet: then the icon is owed until it is.
void PutIconInTray() {
    if (IconHidden != 0) return;
    StartedAt = GetTickCount();
    TaskbarAwaited = TrayIconOwed = !AddTrayIcon();
}

// A modify while the shell has the icon. One it refuses has lost the icon (a
// restart whose notice never came) or is busy: the icon is owed from then on
// and asked for at once. An owed icon is asked for with an add, and after a
// refused add with a modify, which finds one that the shell took but answered
// too late. Two calls at most, as a busy shell keeps each waiting 4 s, and
// none once the session has ended, as it may while a call waits.
void ShowTrayIcon() {
    if (Leaving) return;
    TrayIconAsked = true;
    if (!TrayIconOwed) {
        if (ModifyTrayIcon()) return;
        TrayIconOwed = true;
        if (!Leaving && AddTrayIcon()) IconTaken();
        return;
    }
    if (AddTrayIcon() || (!Leaving && ModifyTrayIcon())) IconTaken();
}

// Hidden, a visit's first picture makes the icon due, and owed until an add
// or a modify shows it: an earlier visit's refused delete may have left one.
void ShowVisitImage(int image) {
    SetTrayImage(image);
    if (IconHidden != 0 && !VisitShowsIcon) {
        VisitShowsIcon = true;
        TrayIconOwed = true;
    }
    ShowTrayIcon();
}

// Hidden, the delete is asked for on every such tick: a refused one leaves the icon there.
void ShowRestingImage() {
    if (IconHidden == 0) {
        SetTrayImage(ActiveIcon);
        ShowTrayIcon();
        return;
    }
    VisitShowsIcon = false;
    TrayIconOwed = false;
    DeleteTrayIcon();
}

// Ours is owed to it if it is due (hidden, only while a visit shows it).
void OfferIconToNewTaskbar() {
    TrayIconShown = false;
    if (IconHidden != 0 && !VisitShowsIcon) return;
    TrayIconOwed = true;
    ShowTrayIcon();
}

// Measured in time, not ticks: they come late inside modal loops.
bool TaskbarWaitIsOver() { return TaskbarAwaited && GetTickCount() - StartedAt >= TaskbarWait; }

// An owed icon may be there all the same: the shell may have taken an add
// that it answered too late.
void TakeIconFromTray() {
    if ((TrayIconShown || TrayIconOwed) && DeleteTrayIcon()) TrayIconOwed = false;
}
