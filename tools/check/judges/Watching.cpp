/*
 * Turns what was seen with watching off, and then on again, into a verdict with its reason in
 * words, and folds several named verdicts into one.
 */
#include "judges/Watching.h"

namespace check {

Verdict JudgeSleepNowIdle(const OffSeen& seen) {
    if (seen.noticeWhileOff)
        return {Kind::Fail, "with watching off, a rest in the Sleep Now corner brought the notice that follows a start "
                            "of the screen saver"};
    // A notice with watching off is proof by itself, so it is tested first; its absence counts for
    // something only once the same rest has brought it with watching on.
    if (!seen.noticeWhenOn)
        return {Kind::Skip, "a rest in the Sleep Now corner brought no notice with watching on again either, so a "
                            "start cannot be seen by it here"};
    return {Kind::Pass, "no notice with watching off, the notice with watching on again"};
}

Verdict JudgeSleepNeverIdle(const OffSeen& seen) {
    if (seen.flagOffWhileOff)
        return {Kind::Fail, "with watching off, SPI_GETSCREENSAVEACTIVE read FALSE while the cursor rested in the Sleep "
                            "Never corner"};
    return {Kind::Pass, "the flag on at every sample of the rest"};
}

Verdict AllOf(const std::vector<std::pair<std::string, Verdict>>& parts) {
    std::string passed;
    std::string untold;
    for (const auto& [name, verdict] : parts) {
        // The first Fail in the order of the parts ends the loop, and the parts after it go
        // unnamed.
        if (verdict.kind == Kind::Fail) return {Kind::Fail, name + ": " + verdict.text};
        std::string& list = verdict.kind == Kind::Pass ? passed : untold;
        list += (list.empty() ? "" : "; ") + name + (verdict.kind == Kind::Skip ? " (" + verdict.text + ")" : "");
    }
    // An empty list of parts ends here too, as a Skip.
    if (passed.empty()) return {Kind::Skip, "nothing could be told: " + untold};
    return {Kind::Pass, passed + (untold.empty() ? "" : "; not told: " + untold)};
}

}  // namespace check
