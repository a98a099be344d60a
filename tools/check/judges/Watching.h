// Watching switched off with the menu's Dozwell Active item, and on again.
// A start of the screen saver is seen by the notice that follows it where
// no screen saver is chosen; the flag by SPI_GETSCREENSAVEACTIVE. Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <string>
#include <utility>
#include <vector>

namespace check {

struct OffSeen {
    bool noticeWhileOff = false;   // a notice came while the cursor rested in the Sleep Now corner, watching off
    bool flagOffWhileOff = false;  // a sample read the flag off while it rested in the Sleep Never corner
    bool noticeWhenOn = false;     // a notice came there with watching on again
    bool flagOffWhenOn = false;    // the flag went off there with watching on again
};

// watching-off.sleep-now-idle: no start while watching is off, where a
// start can be seen by the notice (it came with watching on, or while off).
Verdict JudgeSleepNowIdle(const OffSeen& seen);
// watching-off.sleep-never-idle: the flag left as it was.
Verdict JudgeSleepNeverIdle(const OffSeen& seen);

// One verdict from several, each named: a FAIL of any is the FAIL, named;
// else a PASS of those that passed, saying which could not be told; a SKIP
// where none could.
Verdict AllOf(const std::vector<std::pair<std::string, Verdict>>& parts);

}  // namespace check
