// Placeholders until the dialog manager and menus land. Delete when they do.
#include "Internal.h"

// OnCreate passes this null straight to GetSubMenu, which answers null too, so TrayPopup ends up
// null.
HMENU WINAPI GetMenu(HWND) { return nullptr; }
HMENU WINAPI GetSubMenu(HMENU, int) { return nullptr; }
DWORD WINAPI CheckMenuItem(HMENU, UINT, UINT) { return 0; }
BOOL WINAPI TrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*) { return FALSE; }
// -1 is the Win32 result for a dialog that could not be created. The procedure is not called, so
// no WM_INITDIALOG arrives.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return -1; }
BOOL WINAPI EndDialog(HWND, INT_PTR) { return FALSE; }
HWND WINAPI GetDlgItem(HWND, int) { return nullptr; }
BOOL WINAPI CheckDlgButton(HWND, int, UINT) { return FALSE; }
BOOL WINAPI CheckRadioButton(HWND, int, int, int) { return FALSE; }
UINT WINAPI IsDlgButtonChecked(HWND, int) { return 0; }
// The BOOL result is left unwritten, so a caller that passes one must initialise it.
UINT WINAPI GetDlgItemInt(HWND, int, BOOL*, BOOL) { return 0; }
HWND WINAPI CreateUpDownControl(DWORD, int, int, int, int, HWND, int, HINSTANCE, HWND, int, int, int) { return nullptr; }
