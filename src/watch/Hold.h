// What a Sleep Never visit takes from the system, and how it is given back:
// the screen-saver flag and a request to keep the display on. Nothing else
// in the program touches either.
#pragma once

#include <cstdint>

// 1 from the visit's switch-off of the flag until Windows has taken it back on.
extern std::int32_t SaverSuppressed;
// Only while the last tick with watching on found the cursor in the Sleep Never corner.
extern bool DisplayRequested;

// A tick in the Sleep Never corner: the flag off, once per visit, and the display kept on.
void TakeHold();
// The visit is over: the flag back on and the display request ended.
void ReleaseHold();
// The display request alone: the cursor is no longer known to rest in the corner.
void EndDisplayRequest();
// The program or the session ends: nothing would be left to release the hold later.
void ReleaseHoldAtExit();
