// Starting the user's screen saver, and telling the user once when Windows
// has none chosen to start.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// Posted after every start; the check and the notice wait for it, outside the
// tick that started the screen saver.
constexpr UINT SaverStartedMessage = WM_USER + 2;

// 1 once the notice was given: once per run, and never a second box over the first.
extern std::int32_t SaverNoticeGiven;

LRESULT StartScreenSaver(HWND window);
LRESULT OnSaverStarted(HWND window);
