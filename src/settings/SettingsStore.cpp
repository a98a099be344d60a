#include "settings/SettingsStore.h"

#include "platform/Win32.h"

static const char SettingsKey[] = "Software\\Vantorell\\Dozwell";

// Every value is 4 bytes, least significant first, whatever the host.
static bool WriteValue(HKEY key, const char* name, std::int32_t field) {
    const auto bits = static_cast<std::uint32_t>(field);
    const BYTE bytes[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits >> 16),
                           static_cast<BYTE>(bits >> 24)};
    return RegSetValueExA(key, name, 0, REG_NONE, bytes, sizeof bytes) == ERROR_SUCCESS;
}

// A key edited by hand may lack a value or hold one of another length: the
// field then keeps what it had rather than another value's bytes.
static void ReadValue(HKEY key, const char* name, std::int32_t* field) {
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD size = sizeof bytes;
    DWORD type;  // never looked at: REG_DWORD values load like REG_NONE ones
    if (RegQueryValueExA(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS || size != sizeof bytes) return;
    *field = static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                       std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

// "dummy" repeats "Never": written for the stored form's sake, read back into nothing.
int SaveSettings() {
    HKEY key;
    DWORD disposition;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return 0;
    const bool written = WriteValue(key, "dummy", Settings.NeverCorner) &&
                         WriteValue(key, "Never", Settings.NeverCorner) && WriteValue(key, "Now", Settings.NowCorner) &&
                         WriteValue(key, "CornerSize", Settings.CornerSize) &&
                         WriteValue(key, "LaunchStart", Settings.LaunchStart);
    RegCloseKey(key);
    return written ? 1 : 0;
}

int LoadSettings() {
    HKEY key;
    const LSTATUS opened = RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return opened;
    std::int32_t dummy = 0;
    ReadValue(key, "dummy", &dummy);
    ReadValue(key, "Now", &Settings.NowCorner);
    ReadValue(key, "Never", &Settings.NeverCorner);
    ReadValue(key, "CornerSize", &Settings.CornerSize);
    ReadValue(key, "LaunchStart", &Settings.LaunchStart);
    RegCloseKey(key);
    return 0;
}

// Corners beyond the last fall back to the defaults and coinciding ones move
// apart, Sleep Now keeping its own; negative ones match nothing and stay.
void NormaliseSettings() {
    if (Settings.NowCorner > BottomRight) Settings.NowCorner = TopLeft;
    if (Settings.NeverCorner > BottomRight) Settings.NeverCorner = BottomRight;
    if (Settings.NowCorner == Settings.NeverCorner && Settings.NowCorner >= TopLeft)
        Settings.NeverCorner = NeighbourCorner(Settings.NeverCorner);
}

// Works on the index, not the screen: away from BottomLeft is TopRight.
Corner NeighbourCorner(Corner corner) { return corner <= 0 ? corner + 1 : corner - 1; }
