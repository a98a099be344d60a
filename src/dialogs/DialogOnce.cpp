/*
 * Keeps each kind of modal dialog single: the caller's slot decides between bringing the open
 * window forward and running a new one.
 */
#include "dialogs/DialogOnce.h"

#include "shared/AppState.h"

void OpenDialogOnce(HWND* shown, int dialogTemplate, HWND owner, DLGPROC procedure) {
    if (*shown != nullptr) {
        SetForegroundWindow(*shown);
        return;
    }
    // Blocks until the dialog ends; meanwhile its procedure fills the slot, which is what a nested
    // call sees.
    DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(dialogTemplate), owner, procedure, 0);
    *shown = nullptr;
}
