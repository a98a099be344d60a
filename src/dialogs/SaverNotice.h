// Telling the user once when Windows has no screen saver chosen to start.
#pragma once

#include "platform/Win32.h"

// Once per run, and never a second box over the first.
extern bool SaverNoticeGiven;

// After every request to start the screen saver (SaverRequestedMessage).
LRESULT OnSaverRequested(HWND window);
