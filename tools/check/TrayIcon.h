// Whether the shell holds an icon of a window, by Shell_NotifyIconGetRect.
#pragma once

#include "Platform.h"
#include "Report.h"

#include <windows.h>

#include <string>

// Why icons cannot be looked up here (no taskbar, no Shell_NotifyIconGetRect,
// or one that answers for no icon); empty when they can. Measured once.
std::string IconLookupUnavailable(const Context& context);

bool HasIcon(HWND window, UINT id);

// The verdict on NAME that Dozwell's icon is gone after its end. It is
// Dozwell's doing only where the shell keeps the icon of a window that is
// gone until someone deletes it; a probe icon of the checker's tells.
void CheckIconGone(Group& group, const char* name, const Context& context, HWND window, bool ended);
