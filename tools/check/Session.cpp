#include "Session.h"

#include "Registry.h"
#include "Report.h"

#include <cstdio>

namespace {

CRITICAL_SECTION Lock;
check::RestoreList Saved;
HANDLE DozwellProcess = nullptr;
bool ShellEnded = false;

// Holds the lock for a scope: a Ctrl+C waits for a change under way.
struct Locked {
    Locked() { EnterCriticalSection(&Lock); }
    ~Locked() { LeaveCriticalSection(&Lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

bool Apply(const check::Step& step) {
    if (const auto* write = std::get_if<check::WriteValue>(&step)) return WriteValue(write->key, write->value);
    if (const auto* remove = std::get_if<check::DeleteValue>(&step)) return DeleteValue(remove->key, remove->name);
    if (const auto* clear = std::get_if<check::ClearKey>(&step)) return ClearKey(clear->key);
    if (const auto* drop = std::get_if<check::DeleteKey>(&step)) return DeleteKey(drop->key);
    // Read back: that also makes Wine pass the change on to the X server
    // before the process ends.
    if (const auto* flag = std::get_if<check::SetFlag>(&step))
        return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, flag->on ? TRUE : FALSE, nullptr, 0) != FALSE &&
               ScreenSaverFlag() == flag->on;
    if (const auto* cursor = std::get_if<check::SetCursor>(&step)) return SetCursorPos(cursor->x, cursor->y) != FALSE;
    return false;
}

std::string Describe(const check::Step& step) {
    if (const auto* write = std::get_if<check::WriteValue>(&step))
        return "write HKEY_CURRENT_USER\\" + write->key + " " + write->value.name;
    if (const auto* remove = std::get_if<check::DeleteValue>(&step))
        return "delete HKEY_CURRENT_USER\\" + remove->key + " " + remove->name;
    if (const auto* clear = std::get_if<check::ClearKey>(&step)) return "clear HKEY_CURRENT_USER\\" + clear->key;
    if (const auto* drop = std::get_if<check::DeleteKey>(&step)) return "delete HKEY_CURRENT_USER\\" + drop->key;
    if (std::holds_alternative<check::SetFlag>(step)) return "set the screen-saver flag";
    return "move the cursor back";
}

void PutBackLocked() {
    if (DozwellProcess != nullptr) {
        TerminateProcess(DozwellProcess, 1);
        WaitForSingleObject(DozwellProcess, 5000);
        DozwellProcess = nullptr;
    }
    if (ShellEnded && FindWindowA("Shell_TrayWnd", nullptr) == nullptr) {
        char explorer[MAX_PATH + 16];
        GetWindowsDirectoryA(explorer, MAX_PATH);
        lstrcatA(explorer, "\\explorer.exe");
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        if (CreateProcessA(explorer, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        }
        ShellEnded = false;
    }
    for (const auto& step : Saved.TakeSteps())
        if (!Apply(step)) Say("could not put back: " + Describe(step));
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    Locked locked;
    PutBackLocked();
    Say(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? "interrupted; everything put back"
                                                           : "console closed; everything put back");
    ExitProcess(130);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
    PutBackLocked();
    Say("crashed; everything put back");
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void StartSession() {
    InitializeCriticalSection(&Lock);
    Locked locked;
    POINT cursor = {};
    if (GetCursorPos(&cursor)) Saved.Remember(check::SavedCursor{cursor.x, cursor.y});
    Saved.Remember(check::SavedFlag{ScreenSaverFlag()});
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SetUnhandledExceptionFilter(OnCrash);
}

bool ChangeValue(const std::string& key, const check::RegistryValue& value) {
    Locked locked;
    Saved.Remember(check::SavedValue{key, value.name, ReadValue(key, value.name)});
    return WriteValue(key, value);
}

bool RemoveValue(const std::string& key, const std::string& name) {
    Locked locked;
    Saved.Remember(check::SavedValue{key, name, ReadValue(key, name)});
    return DeleteValue(key, name);
}

bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values) {
    Locked locked;
    Saved.Remember(check::SavedKey{key, ReadKey(key)});
    bool written = ClearKey(key);
    for (const auto& value : values) written = WriteValue(key, value) && written;
    return written;
}

bool SetScreenSaverFlag(bool on) {
    Locked locked;
    return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr, 0) != FALSE;
}

bool ScreenSaverFlag() {
    BOOL on = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
    return on != FALSE;
}

void TrackDozwell(HANDLE process) {
    Locked locked;
    DozwellProcess = process;
}

void TrackShellEnded(bool ended) {
    Locked locked;
    ShellEnded = ended;
}

void PutBack() {
    Locked locked;
    PutBackLocked();
}
