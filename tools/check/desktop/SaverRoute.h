// Whether a start of the screen saver can be seen here, and how: Blank
// chosen for the check (it locks nothing), the checker's own request by
// Dozwell's route (DefWindowProc with SC_SCREENSAVE, for a hidden window of
// its own), and, where that starts none, the checker's own start of Blank,
// which tells a desktop that declines the route from one that shows no
// running screen saver.
#pragma once

#include "judges/Judge.h"
#include "restore/Things.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// How long a start may take to show.
inline constexpr DWORD StartLimitMs = 8000;

// What a part that chooses Blank changes.
std::vector<check::Planned> BlankChanges(const char* part);

// Blank chosen, and the screen saver's lock off for the run; empty when it
// was, else what keeps the check from being run here (measured), and then
// nothing was changed.
std::string ChooseBlank();

// No screen saver chosen, so that a start brings Dozwell's notice; empty
// when none is, else why none can be (a policy chooses one), and then
// nothing was changed.
std::string ChooseNone();

// Ms until a screen saver runs, within StartLimitMs of BEGAN.
std::optional<unsigned> RunsWithin(DWORD began);

// The checker's own request and start, measured once a run, into SEEN.
void OwnRoute(check::SaverStart& seen);
