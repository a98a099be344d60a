// Watching off: no start in the Sleep Now corner where a start can be seen
// by the notice, the flag left alone in the Sleep Never corner, and one
// verdict made from the several things watching on again gives back.
#include "judges/Watching.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

TEST(WatchingTest, NothingActsWhileWatchingIsOff) {
    const struct {
        const char* what;
        OffSeen seen;
        Kind now;
        Kind never;
    } cases[] = {
        {"idle, and both act again", {.noticeWhenOn = true, .flagOffWhenOn = true}, Kind::Pass, Kind::Pass},
        {"a start while off", {.noticeWhileOff = true, .flagOffWhenOn = true}, Kind::Fail, Kind::Pass},
        {"the flag off while off", {.flagOffWhileOff = true, .noticeWhenOn = true, .flagOffWhenOn = true}, Kind::Pass,
         Kind::Fail},
        {"no notice either way", {.flagOffWhenOn = true}, Kind::Skip, Kind::Pass},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeSleepNowIdle(c.seen).kind, c.now) << c.what;
        EXPECT_EQ(JudgeSleepNeverIdle(c.seen).kind, c.never) << c.what;
    }
}

TEST(WatchingTest, OneVerdictOfSeveral) {
    const Verdict pass{Kind::Pass, {}};
    const Verdict skip{Kind::Skip, "no way reads tips here"};
    const Verdict fail{Kind::Fail, "the tip read \"Dozwell Inactive\""};
    EXPECT_EQ(AllOf({{"the item", pass}, {"the tip", pass}}), (Verdict{Kind::Pass, "the item; the tip"}));
    EXPECT_EQ(AllOf({{"the item", pass}, {"the tip", skip}}),
              (Verdict{Kind::Pass, "the item; not told: the tip (no way reads tips here)"}));
    EXPECT_EQ(AllOf({{"the item", pass}, {"the tip", fail}, {"the picture", skip}}),
              (Verdict{Kind::Fail, "the tip: the tip read \"Dozwell Inactive\""}));
    EXPECT_EQ(AllOf({{"the tip", skip}}).kind, Kind::Skip);
}

}  // namespace
