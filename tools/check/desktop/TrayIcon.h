// Whether the shell holds an icon of a window, by Shell_NotifyIconGetRect,
// vouched for by icons of the checker's own.
#pragma once

#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/Platform.h"

#include <windows.h>

#include <optional>
#include <string>

// The tip of every probe icon of the checker's, by which it finds them.
inline constexpr const char* ProbeTip = "dozwell-check probe";

// Why icons cannot be looked up here (no taskbar, no Shell_NotifyIconGetRect,
// one that answers for no icon, or one that cannot find the checker's own
// probe icon); empty when they can. Measured once.
std::string IconLookupUnavailable();

check::Answer IconAnswer(HWND window, UINT id);
// Where the shell shows icon ID of WINDOW, by Shell_NotifyIconGetRect; none
// where it fails.
std::optional<RECT> IconRect(HWND window, UINT id);
// Icon ID of WINDOW taken from the tray; also of a window that is gone, as
// its handle's value is still the icon's key.
void DeleteIcon(HWND window, UINT id);
// The checker's probe icon 1 of WINDOW added, or deleted (MESSAGE): the
// system's application icon, the tip ProbeTip.
bool ShowProbeIcon(HWND window, DWORD message);
// Any success: Windows 11 has been seen answering S_FALSE with the right rectangle.
bool HasIcon(HWND window, UINT id);

// The verdict on NAME that Dozwell's icon is gone, IconGoneDelayMs after
// its end at ENDEDAT (GetTickCount). It is Dozwell's doing only where the
// shell keeps the icon of a process that ended without removing it; a
// probe process of the checker's tells, measured after the same delay.
void CheckIconGone(Group& group, const char* name, const Context& context, HWND window, bool ended, DWORD endedAt);

// The probe process: a hidden window with an icon, and on WM_CLOSE an end
// that leaves the icon to the shell.
int RunIconProbe();
