// Dozwell's dialogs, found on the screen and worked as a user works them:
// a click where the control shows, keys typed into the box that has the
// keyboard. Where something else covers the control, or the dialog does
// not have the keyboard, the control is sent the message that a click or a
// key would have given it, and the way taken is said.
#pragma once

#include "desktop/Dozwell.h"

#include <windows.h>

#include <string>
#include <vector>

// The shown dialog of Dozwell's with that title; null when none.
HWND DialogOf(const Dozwell& dozwell, const char* title);
// The same, waited for up to MS.
HWND WaitForDialog(const Dozwell& dozwell, const char* title, DWORD ms);
// How many dialogs of Dozwell's with that title show.
int DialogsOf(const Dozwell& dozwell, const char* title);
// The titles of the windows of Dozwell's that show, for what a check saw.
std::vector<std::string> ShownTitles(const Dozwell& dozwell);

// BM_GETCHECK of the control, true for BST_CHECKED.
bool IsChecked(HWND control);

// A click on the control's middle; "" when it was a click, else the way
// taken instead ("BM_CLICK, as another window covers its middle").
std::string ClickControl(HWND control);
// TEXT typed over the text of an edit box of DIALOG, as a user selects it
// and types; "" when it was typed, else the way taken instead.
std::string TypeOver(HWND dialog, HWND edit, const std::string& text);

// Ends the dialog as its Cancel button does, and waits up to 3 s for it to go.
bool CancelDialog(HWND dialog);
// Whether the dialog went within MS.
bool DialogGone(HWND dialog, DWORD ms);
