// The About box: opened from the menu, it shows the version that the
// version block of Dozwell.exe holds; OK closes it; asked for again while it
// is open, no second box shows. Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// about.version: one of the box's texts is "Dozwell " and the version
// block's FileVersion (none: it has none to read).
Verdict JudgeAboutVersion(const std::optional<std::string>& fileVersion, const std::vector<std::string>& texts);

// about.once: how many About boxes of Dozwell's showed at most within 2 s of
// asking again, and how it was asked.
Verdict JudgeAboutOnce(int most, const std::string& asked);

}  // namespace check
