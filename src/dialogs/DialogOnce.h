// The program's modal dialogs, one of each kind at a time.
#pragma once

#include "platform/Win32.h"

// Opens the dialog, or brings the open one of its kind to the front: a
// dialog's loop still hands on the tray's clicks, which would open a second.
// `shown` is the kind's open dialog, set and cleared by its procedure.
void OpenDialogOnce(HWND* shown, int dialogTemplate, HWND owner, DLGPROC procedure);
