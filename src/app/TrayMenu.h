// What the user does with the tray icon: the menu and its commands.
#pragma once

#include "platform/Win32.h"

// Sub-menu 0 of the window's menu, taken when the window is created.
extern HMENU TrayPopup;

LRESULT OnTrayEvent(HWND window, WORD mouseMessage);
LRESULT OnCommand(HWND window, WORD command);
LRESULT OnInitMenu();
