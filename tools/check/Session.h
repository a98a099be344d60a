// Every change the checker makes to the user's desktop goes through here. A
// thing's first state, and what the checker makes it, are written to the
// restore journal before it changes, and before the first change a RunOnce
// entry asks for a put-back at the next sign-in; PutBack restores them all
// at the end of the run, on Ctrl+C or a closed console and on a crash, and
// removes the entry. What a run that was killed or logged off still lists
// is put back at the next sign-in, by the next start of the checker or by
// --put-back, where it still holds what the checker made it. The checker's
// own probes, its Dozwell and a screen saver it starts itself run in a job
// object that ends them when the checker ends, however it ends.
#pragma once

#include "RestoreList.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Where the restore journal lives: the user's local application data.
std::string JournalPath();

// Empty when this is the only checker in this session; else the sentence
// to end with: another one's journal is live.
std::string AnotherCheckerRuns();

// The command the RunOnce entry runs at the next sign-in.
std::string PutBackCommand();

// Puts back what a run that ended early left in the journal, and says what
// it did and what it left alone (with SAYNONE, also that there was none).
// 0 when nothing is left to put back; 1 when not all of it went back, and
// the RunOnce entry asks again at the next sign-in; 2, said too, when the
// journal cannot be read.
int PutBackLeftover(bool sayNone);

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
