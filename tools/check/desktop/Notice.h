// Dozwell's notice that no screen saver is chosen: a message box titled
// Dozwell, with Yes and No. It comes after a request to start the screen
// saver that found none chosen, so where none is, it also tells that
// Dozwell asked for a start.
#pragma once

#include "desktop/Dozwell.h"

#include <windows.h>

#include <string>

// The notice's text, as Dozwell words it.
extern const char* const NoticeText;

// Any shown window of the notice's kind, whatever its handle; null when none.
HWND NoticeOf(const Dozwell& dozwell);
// The same, waited for up to MS.
HWND WaitForNotice(const Dozwell& dozwell, DWORD ms);
// The message box's own text: its static control 0xFFFF.
std::string NoticeTextOf(HWND box);
// What a click on No sends to the box.
void PressNo(HWND box);
