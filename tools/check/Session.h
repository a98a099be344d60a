// Every user setting the checker changes goes through here: its first state
// is remembered before the change, and PutBack restores them all, at the end
// of the run, on Ctrl+C or a closed console, and on a crash.
#pragma once

#include "RestoreList.h"

#include <windows.h>

#include <string>
#include <vector>

// Remembers the cursor and the screen-saver flag, and installs the handlers.
void StartSession();

bool ChangeValue(const std::string& key, const check::RegistryValue& value);
bool RemoveValue(const std::string& key, const std::string& name);
// The key holds exactly these values afterwards.
bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values);
bool SetScreenSaverFlag(bool on);
bool ScreenSaverFlag();

// The Dozwell the checker started, ended first on an interruption, since
// it could change the flag again; nullptr when none runs.
void TrackDozwell(HANDLE process);
// Set while the checker has ended Explorer and not yet seen it back.
void TrackShellEnded(bool ended);

// Puts everything back; prints any step that failed. Safe to call again.
void PutBack();
