#include "changes/Changes.h"

#include "changes/JournalFolder.h"
#include "changes/Journaled.h"
#include "changes/Lock.h"
#include "restore/Kinds.h"
#include "win32/LiveSettings.h"
#include "win32/Platform.h"
#include "win32/RegistryRead.h"

#include <algorithm>

namespace {

std::vector<check::Target> Planned;

check::Point CursorNow() {
    POINT now = {};
    GetCursorPos(&now);
    return {now.x, now.y};
}

void RequirePlanned(const check::Saved& present) {
    const auto target = check::TargetOf(present);
    if (!target || std::find(Planned.begin(), Planned.end(), *target) == Planned.end())
        StopLocked("the checker was about to change " + check::Named(present) +
                   ", which it did not list when it started; it changes nothing it has not listed");
}

[[noreturn]] void StopUnjournaled() {
    StopLocked("could not write the restore journal " + JournalPath() + " (" + ErrorText(GetLastError()) + ")" +
               ", and without it the checker changes nothing");
}

}  // namespace

void PlanChanges(const std::vector<check::Planned>& planned) {
    Locked locked;
    for (const auto& plan : planned) Planned.push_back(plan.target);
}

void NoteLocked(const check::Saved& present) {
    RequirePlanned(present);
    if (Restorer().Note(present) != check::Made::Yes) StopUnjournaled();
}

// Journaled by the change itself, before its first step.
bool MakeLocked(const check::Saved& change) {
    RequirePlanned(change);
    const check::Made made = Restorer().Change(change);
    if (made != check::Made::Yes && made != check::Made::StepFailed) StopUnjournaled();
    return made == check::Made::Yes;
}

bool ChangeValue(const std::string& key, const check::RegistryValue& value) {
    Locked locked;
    return MakeLocked(check::ValueChange(key, value.name, value, RegistryNow()));
}

bool RemoveValue(const std::string& key, const std::string& name) {
    Locked locked;
    return MakeLocked(check::ValueChange(key, name, std::nullopt, RegistryNow()));
}

bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values) {
    Locked locked;
    bool made = true;
    for (const auto& change : check::KeyChanges(key, values, RegistryNow())) made = MakeLocked(change) && made;
    return made;
}

void ExpectKey(const std::string& key, const std::vector<check::RegistryValue>& values) {
    Locked locked;
    for (const auto& change : check::KeyChanges(key, values, RegistryNow())) NoteLocked(change);
}

bool SetScreenSaverFlag(bool on) {
    Locked locked;
    const bool now = ScreenSaverFlag();
    return MakeLocked(check::SavedFlag{now, on});
}

bool SetScreenSaverLock(bool on) {
    Locked locked;
    DWORD error = 0;
    const auto now = ScreenSaverLock(error);
    if (!now) return false;
    return MakeLocked(check::SavedLock{*now, on});
}

bool EndExplorer(HANDLE explorer) {
    {
        Locked locked;
        NoteLocked(check::SavedShell{});
    }
    // Exit code 1: Windows starts a shell again that did not end by choice.
    return TerminateProcess(explorer, 1) && WaitForSingleObject(explorer, 10000) == WAIT_OBJECT_0;
}

bool MoveCursor(POINT point) {
    Locked locked;
    return MakeLocked(check::SavedCursor{CursorNow(), {point.x, point.y}});
}

void MoveMouseBy(int dx, int dy) {
    Locked locked;
    const check::Point now = CursorNow();
    NoteLocked(check::SavedCursor{now, now});
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

bool ClickAt(POINT point) {
    if (!MoveCursor(point)) return false;
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

void PressKeys(const std::vector<KeyPress>& keys) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD key, wchar_t character, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = character;
        input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (character != 0 ? KEYEVENTF_UNICODE : 0);
        inputs.push_back(input);
    };
    for (const auto& press : keys) {
        if (press.shift) add(VK_SHIFT, 0, false);
        add(press.key, press.character, false);
        add(press.key, press.character, true);
        if (press.shift) add(VK_SHIFT, 0, true);
    }
    // One at a time, as a hand types, so that each reaches the window before the next.
    for (auto& input : inputs) {
        SendInput(1, &input, sizeof input);
        Sleep(20);
    }
}
