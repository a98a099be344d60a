// The one tray icon: its record, what the program knows of it, and keeping it
// in the tray whatever the shell does. It is the user's only way to the menu.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// The record in its first form: a 64-character tip and nothing after it.
constexpr DWORD TrayRecordSize = 88;
constexpr int TrayTipSize = 64;
// How long a taskbar late at sign-in is waited for before Dozwell gives up.
constexpr DWORD TaskbarWait = 2 * 60 * 1000;

extern NOTIFYICONDATAA TrayIcon;
// 1: the icon shows only during a corner visit ("-noshow"); set at start-up.
extern std::int32_t IconHidden;
// From an add that the shell took (or a modify that found the icon) to a
// delete that it took, or to a new taskbar: the icon may be in the tray.
extern bool TrayIconShown;
// Due in the tray but not known to be there (refused, or asked for and not
// answered yet): asked for on every tick and at a new taskbar's notice until
// the shell takes it, and deleted at the end all the same.
extern bool TrayIconOwed;
// With "-noshow": the present corner visit shows the icon, from its first picture to its end.
extern bool VisitShowsIcon;
// No shell has taken the icon since the start: the sign-in's taskbar is still awaited.
extern bool TaskbarAwaited;
// The shell was asked for the icon during the present tick.
extern bool TrayIconAsked;

// The fields that never change: which window's icon it is, and how it reports.
void FillTrayRecord(HWND window);
void SetTrayTip(const char* text);
void SetTrayImage(int image);
// Each keeps the state above; FALSE when the shell refused, unless a notice
// nested in the call's wait has had its say since.
BOOL AddTrayIcon();
BOOL ModifyTrayIcon();
BOOL DeleteTrayIcon();

// At start-up, unless hidden: the first add; the icon is owed until the shell takes it.
void PutIconInTray();
// Makes sure the due icon is in the tray, with the picture and tip in force.
void ShowTrayIcon();
// A corner's picture; with "-noshow" the visit's icon is due from now on.
void ShowVisitImage(int image);
// A tick in neither corner: the resting picture, or, hidden, the visit's icon goes.
void ShowRestingImage();
// A taskbar came up, new or restarted: it has none of the old one's icons.
void OfferIconToNewTaskbar();
// The sign-in's taskbar has not taken the icon in two minutes.
bool TaskbarWaitIsOver();
// The program ends (Exit, the window destroyed, the session's end, the give-up,
// the loop's end): no icon of it is left in the tray. One the shell refuses
// to delete is asked for again at the next of these.
void TakeIconFromTray();
