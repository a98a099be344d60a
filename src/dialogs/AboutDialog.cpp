#include "dialogs/AboutDialog.h"

#include "dialogs/DialogOnce.h"
#include "res/ResourceIds.h"

static HWND OpenAbout = nullptr;

void OpenAboutDialog(HWND owner) { OpenDialogOnce(&OpenAbout, AboutDialog, owner, AboutDlgProc); }

// OK, Enter, Esc and the close box all end the box the same way.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: OpenAbout = dialog; return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    OpenAbout = nullptr;
                    EndDialog(dialog, 0);
                    return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}
