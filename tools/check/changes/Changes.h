// Every change the checker makes to the user's desktop goes through this
// folder, the door: the registry, the screen saver's live settings, the
// cursor, the RunOnce entry and the processes it starts. Each change is
// journaled before its first step (PutBack.h puts it back).
#pragma once

#include "restore/Things.h"

#include <windows.h>

#include <string>
#include <vector>

// What the run will change, as its start-up text lists it: the door
// changes nothing else.
void PlanChanges(const std::vector<check::Planned>& planned);

bool ChangeValue(const std::string& key, const check::RegistryValue& value);
bool RemoveValue(const std::string& key, const std::string& name);
// The key holds exactly these values afterwards; a key above it that was
// not there is made first, and removed again at the end.
bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values);
// The key is about to be made to hold these values by Dozwell itself, on
// the checker's behalf (its Settings dialog's OK): journaled as the
// checker's change, so that what it leaves is put back. Nothing is written.
void ExpectKey(const std::string& key, const std::vector<check::RegistryValue>& values);
// For this sign-in only: the profile keeps the user's. Read back.
bool SetScreenSaverFlag(bool on);
bool SetScreenSaverLock(bool on);

// Ends Explorer, the process EXPLORER (opened to be ended), which is
// started again at the end unless it runs; whether it ended within 10 s.
bool EndExplorer(HANDLE explorer);

// Moves the cursor and waits until GetCursorPos agrees.
bool MoveCursor(POINT point);
// Mouse input that moves the cursor by DX, DY (0, 0: input that moves nothing).
void MoveMouseBy(int dx, int dy);
// A left click at POINT, as a hand gives one: the cursor moved there, the
// button pressed and let go.
bool ClickAt(POINT point);
// Keys pressed and let go in turn, as typed, to whatever has the keyboard.
struct KeyPress {
    WORD key = 0;             // a virtual-key code: VK_END
    bool shift = false;       // held down with it
    wchar_t character = 0;    // else a character, typed whatever the keyboard's layout
};
void PressKeys(const std::vector<KeyPress>& keys);
