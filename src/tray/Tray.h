// The one tray icon and the operations on it.
#pragma once

#include "platform/Win32.h"

// The record in its first form: a 64-character tip and nothing after it.
constexpr DWORD TrayRecordSize = 88;
constexpr int TrayTipSize = 64;

extern NOTIFYICONDATAA TrayIcon;
// From an add that the shell took to a delete that it took: our icon is in
// the tray, as far as the shell's answers tell.
extern bool TrayIconShown;

// The fields that never change: which window's icon it is, and how it reports.
void FillTrayRecord(HWND window);
void SetTrayTip(const char* text);
void SetTrayImage(int image);
BOOL AddTrayIcon();
BOOL ModifyTrayIcon();
BOOL DeleteTrayIcon();
