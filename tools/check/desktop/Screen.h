// What the screen shows, read back as pixels: the checker sees what a user
// sees where Windows offers no other way to ask.
#pragma once

#include "judges/Picture.h"

#include <windows.h>

// The pixels inside RECT, in screen coordinates; empty where they cannot be read.
check::Picture Capture(const RECT& rect);

// The same, once two reads 100 ms apart agree (a menu fading in, an icon
// being redrawn), within MS; else the last read.
check::Picture SteadyCapture(const RECT& rect, DWORD ms = 1500);
