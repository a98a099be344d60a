// What the program's parts share: set once at start-up, or by the menu.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

extern HINSTANCE AppInstance;    // every icon and dialog is loaded from here
extern std::int32_t IconHidden;  // 1: the icon shows only during a corner visit ("-noshow")
extern std::int32_t Active;      // 1 while the corners are watched; switched from the menu, never saved
