// Starting the user's screen saver, from the Sleep Now corner or at start-up.
#pragma once

#include "platform/Win32.h"

// Returns the request's result, which is the caller's; SaverRequestedMessage follows it.
LRESULT StartScreenSaver(HWND window);
