#include "dialogs/SaverNotice.h"

#include "shared/AppState.h"

static const char DesktopKey[] = "Control Panel\\Desktop";
static const char DesktopPolicyKey[] = "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
static const char ScreenSaverValue[] = "SCRNSAVE.EXE";

bool SaverNoticeGiven = false;

// Only a missing key or value, or an empty value, says there is none: any
// other failure counts as chosen, so that the user is never told a guess.
static bool KeyNamesScreenSaver(const char* path) {
    HKEY key;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status != ERROR_FILE_NOT_FOUND;
    char name[MAX_PATH];
    DWORD size = sizeof name;
    status = RegQueryValueExA(key, ScreenSaverValue, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND) return false;
    return status != ERROR_SUCCESS || (size > 0 && name[0] != 0);
}

// A policy's screen saver counts as much as the user's own choice.
static bool ScreenSaverChosen() { return KeyNamesScreenSaver(DesktopPolicyKey) || KeyNamesScreenSaver(DesktopKey); }

// By control.exe's full path, so that no program of that name in the current folder runs instead.
static void OpenScreenSaverSettings(HWND window) {
    static const char Program[] = "\\control.exe";
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof Program > MAX_PATH) return;
    for (UINT i = 0; i < sizeof Program; ++i) path[length + i] = Program[i];
    ShellExecuteA(window, "open", path, "desk.cpl,,@screensaver", nullptr, SW_SHOWNORMAL);
}

// Without a screen saver chosen the request started nothing, which the user
// would take for Dozwell not working: say so once, in front of their window;
// but not to a user who is logging off.
LRESULT OnSaverRequested(HWND window) {
    if (Leaving || SaverNoticeGiven || ScreenSaverChosen()) return 0;
    // Before the box: a start while it is open must not open another.
    SaverNoticeGiven = true;
    const int answer = MessageBoxA(window,
                                   "Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.\n"
                                   "Open the Screen Saver Settings now?",
                                   "Dozwell", MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
    if (answer == IDYES) OpenScreenSaverSettings(window);
    return 0;
}
