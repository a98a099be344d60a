// Putting back what the checker changed: at the end of the run, on Ctrl+C
// or a closed console and on a crash; and what a run that was killed or
// logged off still lists in its journal, at once by its watcher, at the
// next sign-in by the RunOnce entry, at the next start of the checker or by
// --put-back, where it still holds a state the checker's steps left.
#pragma once

#include "restore/Things.h"

#include <string>
#include <vector>

// What every run changes: the RunOnce entry, and the cursor and the
// screen-saver flag it keeps from the start.
std::vector<check::Planned> SessionChanges();

// Puts back what a run that ended early left in the journal, and says what
// it did with each thing (by hand, also that there was none). 0 when
// nothing is left to put back; 1 when not all of it went back, the journal
// kept and the RunOnce entry asking again at the next sign-in; 2 when the
// journal is refused, said with what to do, nothing written and the journal
// kept.
enum class Replay {
    AtStart,    // by a checker about to run: silent where there is none
    ByHand,     // --put-back, by a user or a sign-in's RunOnce entry
    ByWatcher,  // by the watcher, the checker it watched gone
};
int PutBackLeftover(Replay replay);

// Before the first change: the checker's copy, the RunOnce entry that runs
// it at the next sign-in, the watcher, the cursor and the screen-saver
// flag journaled, and the handlers installed.
void StartSession();

// Puts everything back; says what could not be. Safe to call again.
void PutBack();

// For what is not Dozwell's doing: puts everything back and ends the
// checker with exit code 2 and SENTENCE.
[[noreturn]] void Stop(const std::string& sentence);
