// Every change the checker makes to the user's desktop goes through this
// folder, the door: the registry, the screen saver's live settings, the
// cursor, the RunOnce entry and the processes it starts. A thing's first
// state, and what the checker makes it, are written to the restore journal
// before it changes (PutBack.h puts them back).
#pragma once

#include "restore/RestoreList.h"

#include <windows.h>

#include <string>
#include <vector>

bool ChangeValue(const std::string& key, const check::RegistryValue& value);
bool RemoveValue(const std::string& key, const std::string& name);
// The key holds exactly these values afterwards; a parent key that was not
// there is removed again at the end.
bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values);
bool SetScreenSaverFlag(bool on);
// For this session only: the profile keeps the user's.
bool SetScreenSaverLock(bool on);

// Ends Explorer, the process EXPLORER (opened to be ended), which is
// started again at the end unless it runs; whether it ended within 10 s.
bool EndExplorer(HANDLE explorer);

// Moves the cursor and waits until GetCursorPos agrees.
bool MoveCursor(POINT point);
// Mouse input that moves the cursor by DX, DY (0, 0: input that moves nothing).
void MoveMouseBy(int dx, int dy);
