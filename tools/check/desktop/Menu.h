// Dozwell's tray menu, opened as the shell opens it and worked with keys as
// a user works it; looked at by reading it where Windows lets one process
// read another's menu, and else by its picture against menus of the
// checker's own, shown by a copy of the checker (--menu-probe).
#pragma once

#include "desktop/Dozwell.h"
#include "judges/Menu.h"

#include <windows.h>

// The popup menu window (#32768) that PROCESS shows now; null when none.
HWND ShownMenuOf(DWORD process);

// Dozwell's tray menu, opened as the shell does on a right click on the
// icon: the callback message with WM_RBUTTONUP. Its window, or null when
// none showed within 3 s.
HWND OpenTrayMenu(const Dozwell& dozwell);

// The item whose underlined letter is LETTER chosen in the open menu, as
// a user presses the letter; whether the menu closed within 3 s.
bool ChooseFromMenu(const Dozwell& dozwell, HWND menu, char letter);
// The menu closed with Esc; whether it closed within 3 s.
bool CloseMenu(DWORD process, HWND menu);

// Dozwell's tray menu opened, looked at both ways, and closed again, the
// cursor in the middle of the screen. The checker's own menus are shown
// once a run, and read or drawn the same way.
check::MenuSeen LookAtTrayMenu(const Context& context, const Dozwell& dozwell);

// The probe's mode: the expected items in a popup menu at the cursor, the
// Dozwell Active item CHECKED or not, until it closes.
int RunMenuProbe(bool checked);
