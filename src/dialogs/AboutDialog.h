// The About box: everything it shows comes from its template.
#pragma once

#include "platform/Win32.h"

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the box, or brings the open one to the front.
void OpenAboutDialog(HWND owner);
