#include "shell/TrayMenu.h"

#include "res/ResourceIds.h"
#include "settings/SettingsDialog.h"
#include "shell/AboutDialog.h"
#include "shell/Startup.h"
#include "shell/Tray.h"
#include "watch/Hold.h"

std::int32_t Active = 1;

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

// Switches watching on or off. Hidden, the icon's picture belongs to the
// corners alone, so the command does nothing then. Off, a Sleep Never visit
// keeps the screen saver held off until watching is on again and the cursor
// has left, but the display may go dark meanwhile.
static void ToggleActive() {
    if (IconHidden == 1) return;
    Active = Active == 0 ? 1 : 0;
    CheckActiveItem();
    if (Active == 0) {
        GiveDisplayBack();
        SetTrayTip("Dozwell Inactive");
        SetTrayImage(InactiveIcon);
    } else {
        SetTrayTip("Dozwell Active");
        SetTrayImage(ActiveIcon);
    }
    ModifyTrayIcon();
}

// Ends the message loop; the window stays until the process ends. A hidden
// icon that a visit shows goes at the program's end.
static void Exit() {
    if (IconHidden == 0) DeleteTrayIcon();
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
