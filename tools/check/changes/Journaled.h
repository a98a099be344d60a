// The door's own: the restorer that keeps the journal, and the rule that
// a thing's state goes into the journal before the thing changes.
#pragma once

#include "restore/Restorer.h"

#include <string>

check::Restorer& Restorer();

// The present state of a thing, and what the checker makes it, into the
// journal; before the first, the RunOnce entry. Where either cannot be
// written the checker stops: it changes nothing unjournaled. Under the lock.
void BeforeChangeLocked(const check::Saved& present);

// Puts everything back and ends with exit code 2 and SENTENCE. Under the lock.
[[noreturn]] void StopLocked(const std::string& sentence);
