// The once-a-second step that turns two screen corners into switches for the
// screen saver.
#pragma once

#include "platform/Win32.h"
#include "shared/Settings.h"

#include <cstdint>

// Ticks that found the cursor in the Sleep Now corner during this visit (0 to 2).
extern std::int32_t DwellTicks;
// 1 once the screen saver was started in this visit, exactly when DwellTicks is 2.
extern std::int32_t SaverLaunched;
// The primary screen's size, read afresh on every active tick.
extern std::int32_t ScreenWidth;
extern std::int32_t ScreenHeight;

bool CursorInCorner(Corner corner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t size);
LRESULT WatchCorners(HWND window);
