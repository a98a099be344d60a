// The shell's notification area and the icons it shows.
#include "Internal.h"

#include <algorithm>
#include <cstring>

namespace Sim {
namespace {

// Holds at most one entry per pair of window and id, because Notify refuses a NIM_ADD for a pair
// already here. Entries stay in the order they were added.
std::vector<TrayEntry> Icons;
bool ShellRefuses = false;
bool ShellMisreports = false;
DWORD ShellWait = 0;
std::vector<ShellRun> Runs;

// Icon handles carry their resource number, so the log and the tray can say
// which picture they are.
constexpr std::uintptr_t IconHandleBase = 0x1C000000;

HICON IconHandle(int number) { return reinterpret_cast<HICON>(IconHandleBase + static_cast<std::uintptr_t>(number)); }

// The window and the id together are the key, so two windows may use the same id. Gives
// Icons.end() when there is no match, which callers must check before they dereference or erase.
std::vector<TrayEntry>::iterator FindIcon(HWND window, UINT id) {
    return std::find_if(Icons.begin(), Icons.end(),
                        [&](const TrayEntry& entry) { return entry.window == window && entry.id == id; });
}

// A handle made by IconHandle is named by its number, so 0x1C000003 gives "icon 3". A non-null
// handle outside that range is written in hex.
std::string IconLabel(HICON icon) {
    if (icon == nullptr) return "no icon";
    if (const int number = IconNumber(icon)) return "icon " + std::to_string(number);
    return Internal::Hex(reinterpret_cast<std::uintptr_t>(icon));
}

// The length is bounded by the array, so a tip that fills szTip without a terminating zero is not
// read past its end.
std::string TipOf(const NOTIFYICONDATAA& data) {
    return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
}

std::string RecordLabel(const NOTIFYICONDATAA& data) {
    std::string label = "{";
    for (const std::string& field : {std::to_string(data.cbSize), Label(data.hWnd), std::to_string(data.uID),
                                     std::to_string(data.uFlags), std::to_string(data.uCallbackMessage)}) {
        label += field;
        label += ", ";
    }
    label += IconLabel(data.hIcon);
    label += ", ";
    label += Internal::Quoted(TipOf(data).c_str());
    label += "}";
    return label;
}

const char* MessageName(DWORD message) {
    switch (message) {
        case NIM_ADD: return "NIM_ADD";
        case NIM_MODIFY: return "NIM_MODIFY";
        case NIM_DELETE: return "NIM_DELETE";
        default: return "?";
    }
}

}  // namespace

// Undoes IconHandle for numbers 1 to 0xFFFF. The base value itself is left out, since number 0
// would look the same as the answer for a null or foreign handle.
int IconNumber(HICON icon) {
    const auto value = reinterpret_cast<std::uintptr_t>(icon);
    return value > IconHandleBase && value <= IconHandleBase + 0xFFFF ? static_cast<int>(value - IconHandleBase) : 0;
}

std::vector<TrayEntry> TrayIcons() { return Icons; }
void RefuseShell(bool refuse) { ShellRefuses = refuse; }
void MisreportShell(bool misreport) { ShellMisreports = misreport; }
void SlowShell(DWORD wait) { ShellWait = wait; }

void LoseIcons() { Icons.clear(); }

// The icons go before the announcement. A window that answers a sent message at once with NIM_ADD
// would otherwise be refused, as its old entry would still be there.
void RestartShell(bool sent) {
    LoseIcons();
    const UINT created = RegisterWindowMessageA("TaskbarCreated");
    for (HWND window : Internal::TopLevelWindows())
        (sent ? Internal::SendFromOutside : Internal::PostFromOutside)(window, created, 0, 0);
}

std::vector<ShellRun> ShellRuns() { return Runs; }

namespace Internal {

void ResetShell() {
    Icons.clear();
    Icons.reserve(16);
    ShellRefuses = false;
    ShellMisreports = false;
    ShellWait = 0;
    Runs.clear();
}

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    SIM_LOG("LoadIconA(" + InstanceLabel(instance) + ", " + ResourceLabel(name) + ")");
    // IS_INTRESOURCE is tested first, so a name that is a real string gets null without a lookup.
    // A numeric name needs a group icon of that number in the program's resources.
    if (!IS_INTRESOURCE(name) || FindResource(instance, ResGroupIcon, name) == nullptr) return nullptr;
    return Sim::IconHandle(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
}

namespace {

// Applies the message to Icons and tells whether it took effect. A refusing shell returns before
// anything changes; adding a present icon, or modifying or deleting an absent one, also fails and
// leaves the list as it was.
BOOL Notify(DWORD message, const NOTIFYICONDATAA* data) {
    if (Sim::ShellRefuses) return FALSE;
    auto present = Sim::FindIcon(data->hWnd, data->uID);
    const Sim::TrayEntry shown = {data->hWnd, data->uID, data->uCallbackMessage, Sim::IconNumber(data->hIcon),
                                  Sim::TipOf(*data)};
    switch (message) {
        case NIM_ADD:
            if (present != Sim::Icons.end()) return FALSE;
            Sim::Icons.push_back(shown);
            return TRUE;
        case NIM_MODIFY:
            if (present == Sim::Icons.end()) return FALSE;
            *present = shown;
            return TRUE;
        case NIM_DELETE:
            if (present == Sim::Icons.end()) return FALSE;
            Sim::Icons.erase(present);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
    SIM_LOG("Shell_NotifyIconA(" + std::string(Sim::MessageName(message)) + ", " + Sim::RecordLabel(*data) + ")");
    // Notify must stand first: with && the other order would skip it while the shell misreports.
    // As it is, a misreported NIM_ADD does put the icon in the list, and a second NIM_ADD for it
    // then fails as a duplicate.
    const BOOL done = Notify(message, data) && !Sim::ShellMisreports;
    // The wait comes after the list has changed, so whatever runs while the clock advances already
    // sees the outcome of this call.
    if (!done) PassTime(Sim::ShellWait);
    return done;
}

// Starts nothing: the run is written down, and it counts as started.
HINSTANCE WINAPI ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               int showCommand) {
    SIM_LOG("ShellExecuteA(" + Sim::Label(window) + ", " + Quoted(operation) + ", " + Quoted(file) + ", " +
            Quoted(parameters) + ", " + Quoted(directory) + ", " + std::to_string(showCommand) + ")");
    // ShellExecute reports success with a value above 32, so 2 reads as a failure and 42 below as
    // a start. A call without a file is logged but not added to Runs.
    if (file == nullptr) return reinterpret_cast<HINSTANCE>(std::uintptr_t{2});
    // Null parameters are kept as an empty string, as a std::string cannot be built from a null
    // pointer.
    Sim::Runs.push_back({file, parameters ? parameters : ""});
    return reinterpret_cast<HINSTANCE>(std::uintptr_t{42});
}
