// Telling the user once when Windows has no screen saver chosen to start.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// 1 once the notice was given: once per run, and never a second box over the first.
extern std::int32_t SaverNoticeGiven;

// After every request to start the screen saver (SaverRequestedMessage).
LRESULT OnSaverRequested(HWND window);
