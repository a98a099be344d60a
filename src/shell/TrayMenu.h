// What the user does with the tray icon: the menu and its commands.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// 1 while the corners are watched; switched from the menu, never saved.
extern std::int32_t Active;

LRESULT OnTrayEvent(HWND window, WORD mouseMessage);
LRESULT OnCommand(HWND window, WORD command);
LRESULT OnInitMenu();
