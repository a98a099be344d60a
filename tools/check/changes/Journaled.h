// The door's own: the restorer that keeps the journal, and the rule that
// nothing changes before the journal has it, nor anything the run did not
// list when it started.
#pragma once

#include "restore/Restorer.h"

#include <string>

check::Restorer& Restorer();

// CHANGE made through the journal; false where a step of it failed. One
// that cannot be journaled, or that the run did not list, stops the
// checker. Under the lock.
bool MakeLocked(const check::Saved& change);
// A state journaled for a change the door makes itself. Under the lock.
void NoteLocked(const check::Saved& present);

// Puts everything back and ends with exit code 2 and SENTENCE. Under the lock.
[[noreturn]] void StopLocked(const std::string& sentence);
