// What a Sleep Never visit takes from the system, and how it is given back:
// the screen-saver flag and a request to keep the display on. Nothing else
// in the program touches either.
#pragma once

#include <cstdint>

// 1 from the visit's switch-off of the screen-saver flag until Windows has
// taken it back on: a refused switch-on leaves it 1, still owed. While
// watching is off it stays as it is; the flag comes back only when a tick
// finds the cursor in neither corner, or when the program or the session ends.
extern std::int32_t SaverSuppressed;
// 1 while we ask Windows to keep the display on, which is only while the
// last tick with watching on found the cursor in the Sleep Never corner.
extern std::int32_t DisplayRequested;

// A tick in the Sleep Never corner: the flag off, once per visit, and the display on.
void TakeHold();
// The visit is over: the flag back on (if Windows takes it) and the display request ended.
void GiveHoldBack();
// The cursor is no longer known to rest in the Sleep Never corner, or watching is off.
void GiveDisplayBack();
// The program or the session ends: nothing will be left to give it back later.
void GiveHoldBackAtEnd();
