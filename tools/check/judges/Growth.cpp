/*
 * Tells from a soak's samples whether any of three resource counts grew. The first sample at or
 * after SettleMs is the baseline, and the samples of the last LastMs are held against it, so both
 * the early rise and passing peaks are left out. The samples must be in order of time.
 */
#include "judges/Growth.h"

#include <algorithm>
#include <cstdio>

namespace check {

namespace {

// Minutes and seconds, rounded down: 65900 ms gives "1:05".
std::string Clock(std::uint32_t ms) {
    char text[16];
    std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, ms / 1000 % 60);
    return text;
}

// A pointer to member lets one loop judge the three counts alike.
struct Counter {
    const char* name;
    unsigned long ResourceCounts::*count;
};
constexpr Counter Counters[] = {
    {"handles", &ResourceCounts::handles},
    {"GDI objects", &ResourceCounts::gdi},
    {"USER objects", &ResourceCounts::user},
};

}  // namespace

Verdict JudgeResourcesFlat(const SoakSeen& seen) {
    if (!seen.notAsked.empty()) return {Kind::Skip, seen.notAsked};
    // The control: the checker's own counts, read the same way, cannot really be zero. It comes
    // before the test of seen.failed, so unreadable counts give a SKIP even when the soak ended
    // early.
    if (seen.own.handles == 0 || seen.own.gdi == 0 || seen.own.user == 0)
        return {Kind::Skip, "GetProcessHandleCount and GetGuiResources answer " + std::to_string(seen.own.handles) +
                                " handles, " + std::to_string(seen.own.gdi) + " GDI objects and " +
                                std::to_string(seen.own.user) +
                                " USER objects for the checker's own process, so Dozwell's counts would say nothing"};
    if (!seen.failed.empty()) return {Kind::Fail, seen.failed};
    const auto settled = std::find_if(seen.samples.begin(), seen.samples.end(),
                                      [](const ResourceSample& s) { return s.atMs >= SettleMs; });
    const std::uint32_t end = seen.samples.empty() ? 0 : seen.samples.back().atMs;
    std::vector<ResourceSample> last;
    // Starts after the baseline so that it is not compared with itself. For a soak ending at
    // 120000 ms this keeps the samples from 90000 on; for one ending at 80000, those after the
    // baseline.
    if (settled != seen.samples.end())
        std::copy_if(settled + 1, seen.samples.end(), std::back_inserter(last),
                     [&](const ResourceSample& s) { return end - s.atMs <= LastMs; });
    // Past this point settled is a real sample, because last is filled only when one was found.
    if (last.empty())
        return {Kind::Skip, "the soak ran " + Clock(end) + ", too short to look past its first minute (run it with " +
                                "--soak 120 or longer)"};
    std::string grew;
    std::string counts;
    for (const auto& counter : Counters) {
        const unsigned long first = (*settled).counts.*counter.count;
        unsigned long lowest = last.front().counts.*counter.count;
        for (const auto& sample : last) lowest = std::min(lowest, sample.counts.*counter.count);
        const unsigned long latest = last.back().counts.*counter.count;
        counts += (counts.empty() ? "" : ", ") + std::string(counter.name) + " " + std::to_string(first) + " at " +
                  Clock(settled->atMs) + " and " + std::to_string(latest) + " at " + Clock(last.back().atMs);
        // The lowest sample decides: from 200, samples of 203, 201 and 205 have grown, while 203,
        // 200 and 205 have not, as the count came back down once.
        if (lowest > first)
            grew += (grew.empty() ? "" : "; ") + std::string(counter.name) + " grew: " + std::to_string(first) +
                    " at " + Clock(settled->atMs) + ", every sample of the last " + std::to_string(LastMs / 1000) +
                    " s above it (lowest " + std::to_string(lowest) + ", last " + std::to_string(latest) + ")";
    }
    if (!grew.empty()) return {Kind::Fail, grew};
    return {Kind::Pass, counts};
}

}  // namespace check
