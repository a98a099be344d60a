#include "app/TrayMenu.h"

#include "dialogs/AboutDialog.h"
#include "res/ResourceIds.h"
#include "settings/SettingsDialog.h"
#include "shared/AppState.h"
#include "shared/WindowMessages.h"
#include "tray/Tray.h"
#include "watch/Hold.h"

HMENU TrayPopup = nullptr;

// A right click: the menu opens at the cursor. The window must be in front,
// or the menu would not close when the user clicks elsewhere.
static void ShowTrayMenu(HWND window) {
    SetForegroundWindow(window);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    TrackPopupMenu(TrayPopup, 0, cursor.x, cursor.y, 0, window, nullptr);
    PostMessageA(window, MenuDismissMessage, 0, 0);
}

LRESULT OnTrayEvent(HWND window, WORD mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONDBLCLK: OpenSettingsDialog(window); break;
        case WM_RBUTTONUP: ShowTrayMenu(window); break;
        default: break;
    }
    return 0;
}

// The Active item's check mark says whether the corners are watched.
static void CheckActiveItem() {
    CheckMenuItem(TrayPopup, CmdActive, MF_BYCOMMAND | (Active == 1 ? MF_CHECKED : MF_UNCHECKED));
}

// The menu is opening; switched off, the item keeps the mark its toggle gave it.
LRESULT OnInitMenu() {
    if (Active != 0) CheckActiveItem();
    return 0;
}

// Hidden, the icon's picture belongs to the corners alone, so this does
// nothing. Off, a Sleep Never hold stays, but the display may go dark.
static void ToggleActive() {
    if (IconHidden == 1) return;
    Active = Active == 0 ? 1 : 0;
    CheckActiveItem();
    if (Active == 0) {
        EndDisplayRequest();
        SetTrayTip("Dozwell Inactive");
        SetTrayImage(InactiveIcon);
    } else {
        SetTrayTip("Dozwell Active");
        SetTrayImage(ActiveIcon);
    }
    ShowTrayIcon();
}

// Ends the message loop; the window stays until the process ends. The icon
// goes first, a hidden one that a visit shows too, and no notice of a new
// taskbar puts it back meanwhile.
static void Exit() {
    Leaving = true;
    TakeIconFromTray();
    PostQuitMessage(0);
}

LRESULT OnCommand(HWND window, WORD command) {
    switch (command) {
        case CmdExit: Exit(); break;
        case CmdAbout: OpenAboutDialog(window); break;
        case CmdSettings: OpenSettingsDialog(window); break;
        case CmdActive: ToggleActive(); break;
        default: break;
    }
    return 0;
}
