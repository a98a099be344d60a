// The checker's folder in the user's local application data, which holds
// a run's restore journal and the copy of the checker that the RunOnce
// entry and the watcher run, so that a put-back still works once the folder
// the checker was started from is gone. The journal is written whole or
// not at all: a forced end in the middle of a write leaves it as it was.
#pragma once

#include <optional>
#include <string>

std::string JournalFolder();
std::string JournalPath();
std::string CopyPath();

// nullopt: there is none; empty: it is empty, or could not be read.
std::optional<std::string> ReadJournal();
bool WriteJournal(const std::string& text);
bool RemoveJournal();

// The folder made, and this checker copied into it; empty when it was,
// else what went wrong.
std::string MakeCopy();
// The copy and the folder gone, once no journal is left in it; not while
// this process runs from the copy, nor the folder while anything else is
// in it. Whether the copy is gone.
bool RemoveCopy();
// Whether this process runs from the copy.
bool RunsFromCopy();

// The command the RunOnce entry runs at the next sign-in.
std::string PutBackCommand();
