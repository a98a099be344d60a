// Whether Dozwell's handles, GDI objects and USER objects grow over a soak
// of corner visits, from counts sampled at the same point of each round.
// Pure, so that its control is seen to turn the verdict into a SKIP.
#pragma once

#include "verdicts/Verdict.h"

#include <cstdint>
#include <string>
#include <vector>

namespace check {

struct ResourceCounts {
    unsigned long handles = 0;
    unsigned long gdi = 0;
    unsigned long user = 0;
};

struct ResourceSample {
    std::uint32_t atMs = 0;  // since the soak began
    ResourceCounts counts;
};

// A soak settles in its first minute; after it nothing may grow: a count
// grows when every sample of the soak's last 30 s is above its count at
// the first minute.
inline constexpr std::uint32_t SettleMs = 60000;
inline constexpr std::uint32_t LastMs = 30000;

struct SoakSeen {
    std::string notAsked{};  // why there was no soak
    ResourceCounts own{};    // the checker's own process, read the same way
    std::string failed{};    // what Dozwell did that ended the soak early
    std::vector<ResourceSample> samples{};
};

// soak.resources-flat.
Verdict JudgeResourcesFlat(const SoakSeen& seen);

}  // namespace check
