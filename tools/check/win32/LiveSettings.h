// The screen saver's settings as this sign-in has them live, which may
// differ from the profile's: read only.
#pragma once

#include <windows.h>

#include <optional>

// SPI_GETSCREENSAVEACTIVE: whether the screen saver may start.
bool ScreenSaverFlag();
// The live setting that makes the screen saver lock the session; nullopt
// when it cannot be read (ERROR says why).
std::optional<bool> ScreenSaverLock(DWORD& error);
