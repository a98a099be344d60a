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
// Moved on by every tray call. A new taskbar may send its notice while a call
// waits, and the notice asks for the icon; if this moved meanwhile, what the
// notice did is later than the call's answer, and stands.
static std::uint8_t TrayEvents = 0;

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

// The one call to the shell. A taken add or modify has the icon in the tray
// (and the sign-in's taskbar come), a taken delete has it gone; a refusal
// changes nothing. FALSE only for a refusal that is the last word: one
// overtaken by a notice nested in its wait counts as answered.
static BOOL Notify(DWORD message) {
    const std::uint8_t call = ++TrayEvents;
    const BOOL taken = Shell_NotifyIconA(message, &TrayIcon);
    if (TrayEvents != call) return TRUE;
    if (taken) {
        TrayIconShown = message != NIM_DELETE;
        TrayIconOwed = false;
        if (message != NIM_DELETE) TaskbarAwaited = false;
    }
    return taken;
}

BOOL AddTrayIcon() { return Notify(NIM_ADD); }
BOOL ModifyTrayIcon() { return Notify(NIM_MODIFY); }
BOOL DeleteTrayIcon() { return Notify(NIM_DELETE); }

// At sign-in the taskbar is often not ready yet: the icon is owed until it
// is. Owed before the add is asked, as a session may end while it waits.
void PutIconInTray() {
    if (IconHidden != 0) return;
    StartedAt = GetTickCount();
    TaskbarAwaited = TrayIconOwed = true;
    AddTrayIcon();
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
    const DWORD first = TrayIconOwed ? NIM_ADD : NIM_MODIFY;
    if (Notify(first) || Leaving) return;
    TrayIconOwed = true;
    Notify(first == NIM_ADD ? NIM_MODIFY : NIM_ADD);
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
// that it answered too late. One the shell refuses to delete stays to be
// taken at the next end: the program's own, after Exit or the window's.
void TakeIconFromTray() {
    if (TrayIconShown || TrayIconOwed) DeleteTrayIcon();
}
