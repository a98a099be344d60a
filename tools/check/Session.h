// Every change the checker makes to the user's desktop goes through here. A
// thing's first state is written to the restore journal before it changes;
// PutBack restores them all at the end of the run, on Ctrl+C or a closed
// console and on a crash, and a later start puts back what the journal of
// a run that was killed still lists. The processes the checker starts run
// in a job object that ends them when the checker ends, however it ends.
#pragma once

#include "RestoreList.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Where the restore journal lives: the user's local application data.
std::string JournalPath();

// False when another checker runs in this session: its journal is live.
bool OnlyChecker();

// Puts back what a run that ended early left in the journal, and says so.
// False, said too, when the journal cannot be read or not all of it went back.
bool PutBackLeftover();

// Remembers the cursor and the screen-saver flag, and installs the handlers.
void StartSession();

bool ChangeValue(const std::string& key, const check::RegistryValue& value);
bool RemoveValue(const std::string& key, const std::string& name);
// The key holds exactly these values afterwards; a parent key that was not
// there is removed again at the end.
bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values);
bool SetScreenSaverFlag(bool on);
bool ScreenSaverFlag();
// The live setting that makes the screen saver lock the session; nullopt
// when it cannot be read (ERROR says why).
std::optional<bool> ScreenSaverLock(DWORD& error);
// For this session only: the profile keeps the user's.
bool SetScreenSaverLock(bool on);
// Before the checker ends Explorer: started again at the end unless it runs.
void EndingShell();

struct Started {
    HANDLE process = nullptr;  // the caller closes it
    DWORD id = 0;
    std::string failed;  // why it did not start
    DWORD error = 0;
};
// EXE with ARGUMENTS (after its quoted path) in the checker's job.
Started StartInJob(const std::string& exe, const std::string& arguments);

// Puts everything back; says what could not be. Safe to call again.
void PutBack();

// For what is not Dozwell's doing: puts everything back and ends the
// checker with exit code 2 and SENTENCE.
[[noreturn]] void Stop(const std::string& sentence);
