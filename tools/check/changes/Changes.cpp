#include "changes/Changes.h"

#include "changes/Journaled.h"
#include "changes/Lock.h"
#include "changes/RegistryWrites.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

// The value made WANTED (none: deleted), and the journal told what it holds
// after, should the change not take.
bool ChangeValueLocked(const std::string& key, const std::string& name,
                       const std::optional<check::RegistryValue>& wanted) {
    const auto present = ReadValue(key, name);
    BeforeChangeLocked(check::SavedValue{key, name, present, wanted});
    const bool changed = wanted ? WriteValue(key, *wanted) : DeleteValue(key, name);
    if (const auto now = ReadValue(key, name); !check::SameValue(now, wanted))
        BeforeChangeLocked(check::SavedValue{key, name, present, now});
    return changed;
}

}  // namespace

bool ChangeValue(const std::string& key, const check::RegistryValue& value) {
    Locked locked;
    return ChangeValueLocked(key, value.name, value);
}

bool RemoveValue(const std::string& key, const std::string& name) {
    Locked locked;
    return ChangeValueLocked(key, name, std::nullopt);
}

bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values) {
    Locked locked;
    // Outermost first, so that each goes after the keys inside it.
    for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
        if (const std::string parent = key.substr(0, slash); !ReadKey(parent))
            BeforeChangeLocked(check::SavedKey{parent, std::nullopt, {}});
    const auto present = ReadKey(key);
    BeforeChangeLocked(check::SavedKey{key, present, values});
    bool written = ClearKey(key);
    for (const auto& value : values) written = WriteValue(key, value) && written;
    if (const auto now = ReadKey(key); now && *now != values) BeforeChangeLocked(check::SavedKey{key, present, *now});
    return written;
}

bool SetScreenSaverFlag(bool on) {
    Locked locked;
    BeforeChangeLocked(check::SavedFlag{ScreenSaverFlag()});
    return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr, 0) != FALSE;
}

bool SetScreenSaverLock(bool on) {
    Locked locked;
    DWORD error = 0;
    const auto now = ScreenSaverLock(error);
    if (!now) return false;
    BeforeChangeLocked(check::SavedLock{*now});
    SystemParametersInfoA(SPI_SETSCREENSAVESECURE, on ? TRUE : FALSE, nullptr, 0);
    return ScreenSaverLock(error) == on;
}

bool EndExplorer(HANDLE explorer) {
    {
        Locked locked;
        BeforeChangeLocked(check::SavedShell{});
    }
    // Exit code 1: Windows starts a shell again that did not end by choice.
    return TerminateProcess(explorer, 1) && WaitForSingleObject(explorer, 10000) == WAIT_OBJECT_0;
}

bool MoveCursor(POINT point) {
    if (!SetCursorPos(point.x, point.y)) return false;
    // Until GetCursorPos agrees, Dozwell's next tick might not see the move.
    return WaitUntil(1000, [&] {
        POINT now = {};
        return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
    });
}

void MoveMouseBy(int dx, int dy) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}
