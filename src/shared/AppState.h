// What the program's parts share: set once at start-up, or by the menu.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

extern HINSTANCE AppInstance;  // every icon and dialog is loaded from here
extern std::int32_t Active;    // 1 while the corners are watched; switched from the menu, never saved
// On its way out (Exit, the window destroyed, the session's end, no taskbar
// came): what it took is given back, and nothing more is shown or taken.
extern bool Leaving;
