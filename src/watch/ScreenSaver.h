// Starting the user's screen saver, from the Sleep Now corner or at start-up.
#pragma once

#include "platform/Win32.h"

// Posted after every request to start the screen saver, which Windows may
// not have carried out (none chosen, say); what the request led to is looked
// at in its own message, outside the caller's.
constexpr UINT SaverRequestedMessage = WM_USER + 2;

// The request's result, which is the caller's.
LRESULT StartScreenSaver(HWND window);
