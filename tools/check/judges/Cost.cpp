/*
 * Judges Dozwell's processor time against a fixed bound, but only by a way of reading that has
 * first proved itself on two control processes. JudgeCpuAtRest goes through the ways in order and
 * lets CpuReadUnavailable turn down those whose controls read wrong.
 */
#include "judges/Cost.h"

namespace check {

namespace {

std::string Ms(unsigned ms) { return std::to_string(ms) + " ms"; }

// In ms, from whole seconds: 30000 gives 30 * 10 = 300. A span under a second gives 0, which no
// idle reading is below, so the way is then turned down.
unsigned Bound(unsigned spanMs) { return spanMs / 1000 * CpuBoundPerMille; }

std::string Over(unsigned spanMs) { return " over " + std::to_string(spanMs / 1000) + " s"; }

}  // namespace

std::string CpuReadUnavailable(const CpuRead& read, unsigned spanMs) {
    if (!read.idle || !read.busy || !read.dozwell) return read.way + " fails for another process";
    const unsigned busy = spanMs / 1000 * BusyPerMille;
    // Half the expected time is enough: over 30 s the busy process should use 7500 ms, and a
    // reading below 3750 shows that the way misses time.
    if (*read.busy < busy / 2)
        return read.way + " reads " + Ms(*read.busy) + " for the checker's own process that kept a processor busy for " +
               Ms(busy) + Over(spanMs);
    if (*read.idle >= Bound(spanMs))
        return read.way + " reads " + Ms(*read.idle) + Over(spanMs) +
               " for the checker's own process that only waits, not less than the bound of " + Ms(Bound(spanMs));
    return {};
}

Verdict JudgeCpuAtRest(const CpuSeen& seen) {
    if (!seen.failed.empty()) return {Kind::Skip, seen.failed};
    std::string why;
    // The first usable way decides alone, and later ones are not read.
    for (const auto& read : seen.reads) {
        const std::string unavailable = CpuReadUnavailable(read, seen.spanMs);
        if (!unavailable.empty()) {
            why += (why.empty() ? "" : "; ") + unavailable;
            continue;
        }
        const std::string figures = "by " + read.way + ", Dozwell " + Ms(*read.dozwell) + Over(seen.spanMs) +
                                    ", the bound " + Ms(Bound(seen.spanMs)) +
                                    " (a hundredth of one processor); the checker's own idle process " +
                                    Ms(*read.idle) + ", its busy one " + Ms(*read.busy);
        if (*read.dozwell >= Bound(seen.spanMs)) return {Kind::Fail, "at rest " + figures};
        return {Kind::Pass, figures};
    }
    return {Kind::Skip, "another process's processor time cannot be read here: " +
                            (why.empty() ? std::string("no way was tried") : why)};
}

}  // namespace check
