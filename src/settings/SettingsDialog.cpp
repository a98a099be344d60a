#include "settings/SettingsDialog.h"

#include "dialogs/DialogOnce.h"
#include "res/ResourceIds.h"
#include "settings/SettingsStore.h"
#include "shared/AppState.h"

Corner PendingNowCorner = 0;
Corner PendingNeverCorner = 0;

static HWND OpenDialog = nullptr;

// The radio button of corner k is its group's base + k, "None" included.
static int RadioButton(int base, Corner corner) { return static_cast<int>(std::int64_t{base} + corner); }

void OpenSettingsDialog(HWND owner) { OpenDialogOnce(&OpenDialog, SettingsDialog, owner, SettingsDlgProc); }

// A corner edited by hand far below "None" would name a button of the other
// group by its id: only the group's own five are checked.
static void CheckCornerButton(HWND dialog, int base, Corner corner) {
    if (corner >= NoCorner && corner <= BottomRight) CheckDlgButton(dialog, RadioButton(base, corner), BST_CHECKED);
}

// The corners are not separated here: they already are, unless the registry was edited by hand.
static INT_PTR OnSettingsInit(HWND dialog) {
    OpenDialog = dialog;
    CheckCornerButton(dialog, NowRadioBase, Settings.NowCorner);
    PendingNowCorner = Settings.NowCorner;
    CheckCornerButton(dialog, NeverRadioBase, Settings.NeverCorner);
    CheckDlgButton(dialog, LaunchStartCheck, Settings.LaunchStart == 1 ? BST_CHECKED : BST_UNCHECKED);
    PendingNeverCorner = Settings.NeverCorner;
    // The up-down control writes its position into the edit box; nothing else does.
    CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 0, 0, dialog, CornerSizeSpin,
                        AppInstance, GetDlgItem(dialog, CornerSizeEdit), 100, 1, Settings.CornerSize);
    SetForegroundWindow(dialog);
    return TRUE;
}

// The group just clicked keeps its choice; the other gives way to the
// neighbour of a shared corner ("None" clashes with nothing).
static void OnCornerPicked(HWND dialog, Corner corner, Corner* picked, Corner* other, int otherBase) {
    *picked = corner;
    if (corner == NoCorner || *picked != *other) return;
    *other = NeighbourCorner(*other);
    CheckRadioButton(dialog, otherBase + TopLeft, otherBase + BottomRight, RadioButton(otherBase, *other));
}

// Once ended, the dialog is no longer the one to bring forward, though it
// lingers until its loop resumes (an About box may be open on top of it).
static void EndSettingsDialog(HWND dialog) {
    OpenDialog = nullptr;
    EndDialog(dialog, 0);
}

// OK: everything shown becomes the settings, as typed, and is stored.
static void CommitSettings(HWND dialog) {
    Settings.NowCorner = PendingNowCorner;
    Settings.NeverCorner = PendingNeverCorner;
    Settings.CornerSize = static_cast<std::int32_t>(GetDlgItemInt(dialog, CornerSizeEdit, nullptr, FALSE));
    Settings.LaunchStart = IsDlgButtonChecked(dialog, LaunchStartCheck) != 0 ? 1 : 0;
    SaveSettings();
    EndSettingsDialog(dialog);
}

// Whether the command is one of the five buttons of the group at base.
static bool InGroup(WORD command, int base) { return command >= base + NoCorner && command <= base + BottomRight; }

static INT_PTR OnSettingsCommand(HWND dialog, WORD command) {
    if (command == IDOK) {
        CommitSettings(dialog);
    } else if (command == IDCANCEL) {
        EndSettingsDialog(dialog);
    } else if (InGroup(command, NowRadioBase)) {
        OnCornerPicked(dialog, command - NowRadioBase, &PendingNowCorner, &PendingNeverCorner, NeverRadioBase);
    } else if (InGroup(command, NeverRadioBase)) {
        OnCornerPicked(dialog, command - NeverRadioBase, &PendingNeverCorner, &PendingNowCorner, NowRadioBase);
    } else {
        return FALSE;
    }
    return TRUE;
}

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnSettingsInit(dialog);
        case WM_COMMAND: return OnSettingsCommand(dialog, LOWORD(wParam));
        default: return FALSE;
    }
}
