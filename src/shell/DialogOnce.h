// The program's modal dialogs, one of each kind at a time.
#pragma once

#include "platform/Win32.h"

// Opens the dialog, or brings the open one of its kind to the front: a
// dialog's own loop still hands on the tray's clicks, which would open a
// second one over the first. `shown` is the kind's open dialog, which its
// procedure sets when the dialog opens and clears when it ends it.
void OpenDialogOnce(HWND* shown, int dialogTemplate, HWND owner, DLGPROC procedure);
