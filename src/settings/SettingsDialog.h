// The Settings dialog: edits the corners, the corner size and the start-up option.
#pragma once

#include "platform/Win32.h"
#include "shared/Settings.h"

// The corners picked in the open dialog; Settings changes only on OK.
extern Corner PendingNowCorner;
extern Corner PendingNeverCorner;

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the dialog, or brings the open one to the front: two open dialogs
// would share the working copies above.
void OpenSettingsDialog(HWND owner);
