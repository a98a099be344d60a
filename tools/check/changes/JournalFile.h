// The restore journal's file, in the user's local application data. Whole
// or not at all: a forced end in the middle of a write leaves it as it was.
#pragma once

#include <optional>
#include <string>

std::string JournalPath();

// nullopt: there is none; empty: there, and unreadable.
std::optional<std::string> ReadJournal();
bool WriteJournal(const std::string& text);
bool RemoveJournal();
