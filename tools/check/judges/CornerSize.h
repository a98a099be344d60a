// A corner size other than a first start's: a point inside the corner's
// band, though outside the size of a first start, acts; a point a pixel
// outside the band does not. Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

struct BandPoint {
    int x = 0;                  // on the screen
    int y = 0;
    int inwardX = 0;            // pixels in from the corner's side edge
    int inwardY = 0;            // and from its top or bottom edge
    std::optional<bool> acted{};  // none: it could not be told
};

// corner-size.sleep-now, corner-size.sleep-never: each point acted exactly
// where it lies inside the band of SIZE pixels of CORNER; ACTING says what
// acting is ("switched the screen saver's flag off").
Verdict JudgeBand(const std::string& corner, int size, const std::vector<BandPoint>& points, const std::string& acting);

}  // namespace check
