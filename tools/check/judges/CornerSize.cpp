/*
 * Holds what Dozwell did at each point against whether the point lies in the corner's square band,
 * and stops at the first point that disagrees or could not be told.
 */
#include "judges/CornerSize.h"

namespace check {

Verdict JudgeBand(const std::string& corner, int size, const std::vector<BandPoint>& points, const std::string& acting) {
    std::string seen;
    for (const auto& point : points) {
        // Distances count from 0, so a size of 5 covers 0 to 4 on both axes; a point 5 in on
        // either axis is outside.
        const bool inside = point.inwardX < size && point.inwardY < size;
        const std::string where = "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + "), " +
                                  std::to_string(point.inwardX) + " and " + std::to_string(point.inwardY) +
                                  " pixels in from the " + corner + " corner's edges";
        if (!point.acted) return {Kind::Skip, "at " + where + " it could not be told whether Dozwell " + acting};
        if (*point.acted != inside)
            return {Kind::Fail, std::string(inside ? "inside" : "outside") + " the corner's band of " +
                                    std::to_string(size) + " pixels, at " + where + ", Dozwell " +
                                    (*point.acted ? "" : "never ") + acting};
        seen += (seen.empty() ? "" : "; ") + std::string(inside ? "acted at " : "did not at ") + where;
    }
    // Without this, an empty list would pass with nothing seen.
    if (points.empty()) return {Kind::Skip, "no point was looked at"};
    return {Kind::Pass, "with a size of " + std::to_string(size) + ": " + seen};
}

}  // namespace check
