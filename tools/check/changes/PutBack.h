// Putting back what the checker changed: at the end of the run, on Ctrl+C
// or a closed console and on a crash; and what a run that was killed or
// logged off still lists in its journal, at the next sign-in (the RunOnce
// entry), the next start of the checker or --put-back, where it still holds
// what the checker made it.
#pragma once

#include <string>

// Puts back what a run that ended early left in the journal, and says what
// it did and what it left alone (with SAYNONE, also that there was none).
// 0 when nothing is left to put back; 1 when not all of it went back, and
// the RunOnce entry asks again at the next sign-in; 2, said too, when the
// journal cannot be read.
int PutBackLeftover(bool sayNone);

// Remembers the cursor and the screen-saver flag, and installs the handlers.
void StartSession();

// Puts everything back; says what could not be. Safe to call again.
void PutBack();

// For what is not Dozwell's doing: puts everything back and ends the
// checker with exit code 2 and SENTENCE.
[[noreturn]] void Stop(const std::string& sentence);
