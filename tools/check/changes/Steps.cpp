/*
 * Carries out one planned step and answers with whether it took and words for the report.
 * ApplyStep picks the function by the kind of step. Registry steps go by the result of the write,
 * while the flag, the lock and the cursor are judged by what the system reads afterwards.
 */
#include "changes/Steps.h"

#include "changes/Processes.h"
#include "changes/RegistryWrites.h"
#include "win32/LiveSettings.h"
#include "win32/Platform.h"
#include "win32/Wait.h"

namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

check::Seen RegistrySeen(bool took) { return {took, took ? "" : "the registry refused it"}; }

// Read back: that also makes Wine pass the change on to the X server
// before the process ends.
check::Seen Flag(bool on) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr, 0);
    const bool now = ScreenSaverFlag();
    // The reading decides, not the call's result: asked for on and read as off gives false and
    // "reads off".
    return {now == on, "reads " + OnOff(now)};
}

// For this sign-in only: the profile's value is a step of its own.
check::Seen Lock(bool on) {
    SystemParametersInfoA(SPI_SETSCREENSAVESECURE, on ? TRUE : FALSE, nullptr, 0);
    DWORD error = 0;
    const auto now = ScreenSaverLock(error);
    if (!now) return {false, "cannot be read (SPI_GETSCREENSAVESECURE: " + ErrorText(error) + ")"};
    return {*now == on, "reads " + OnOff(*now)};
}

// Until GetCursorPos agrees, Dozwell's next tick might not see the move.
check::Seen Cursor(check::Point to) {
    POINT now = {};
    const bool set = SetCursorPos(to.x, to.y) != FALSE;
    // Windows keeps the cursor on the screen: asked for x 5000 on a single screen 1920 wide, it
    // stops at 1919, the wait runs out after a second and the step reports where it is.
    const bool there = set && WaitUntil(1000, [&] { return GetCursorPos(&now) && now.x == to.x && now.y == to.y; });
    if (!GetCursorPos(&now)) return {false, "cannot be read (GetCursorPos: " + ErrorText(GetLastError()) + ")"};
    return {there, Format("reads (%ld, %ld)", now.x, now.y)};
}

check::Seen Shell() {
    // A taskbar means the shell already runs, so Explorer is not started a second time.
    if (FindWindowA("Shell_TrayWnd", nullptr) != nullptr) return {true, "runs: a taskbar is there"};
    if (!StartExplorer()) return {false, "could not be started again (" + ErrorText(GetLastError()) + ")"};
    const bool back = WaitUntil(30000, [] { return FindWindowA("Shell_TrayWnd", nullptr) != nullptr; });
    return {back,
            back ? "was started again, and its taskbar came" : "was started again, and no taskbar came within 30 s"};
}

}  // namespace

check::Seen ApplyStep(const check::Step& step) {
    if (const auto* put = std::get_if<check::PutValue>(&step)) return RegistrySeen(WriteValue(put->key, put->value));
    if (const auto* drop = std::get_if<check::DropValue>(&step))
        return RegistrySeen(DeleteValue(drop->key, drop->name));
    if (const auto* make = std::get_if<check::MakeKey>(&step)) return RegistrySeen(MakeKey(make->key));
    if (const auto* gone = std::get_if<check::DropKey>(&step)) return RegistrySeen(DeleteKey(gone->key));
    if (const auto* flag = std::get_if<check::PutFlag>(&step)) return Flag(flag->on);
    if (const auto* lock = std::get_if<check::PutLock>(&step)) return Lock(lock->on);
    if (const auto* cursor = std::get_if<check::PutCursor>(&step)) return Cursor(cursor->to);
    // Whatever no line above took is treated as the shell's step, so a new kind of step needs its
    // own line before this one.
    return Shell();
}
