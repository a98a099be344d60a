// Dozwell's cost at rest against the checker's own idle and busy processes,
// read two ways: the first way whose controls pass is taken; a way that
// misses the busy one's time, or charges the idle one too much, is passed
// over with what it read. The figures are Wine 8's, measured.
#include "judges/Cost.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

const CpuRead ProcessTimesUnderWine = {.way = "GetProcessTimes", .dozwell = 0, .idle = 0, .busy = 10};
const CpuRead ThreadTimesUnderWine = {.way = "GetThreadTimes over its threads", .dozwell = 20, .idle = 0, .busy = 7540};

TEST(CostTest, TheFirstWayThatSeesTheBusyProcessIsTaken) {
    const struct {
        const char* what;
        std::vector<CpuRead> reads;
        Kind kind;
        const char* in;
    } cases[] = {
        {"Wine: the threads' times", {ProcessTimesUnderWine, ThreadTimesUnderWine}, Kind::Pass,
         "by GetThreadTimes over its threads, Dozwell 20 ms over 30 s, the bound 300 ms"},
        {"Windows: the process's own",
         {{.way = "GetProcessTimes", .dozwell = 15, .idle = 0, .busy = 7500}, ThreadTimesUnderWine}, Kind::Pass,
         "by GetProcessTimes, Dozwell 15 ms"},
        {"a Dozwell that spins", {{.way = "GetProcessTimes", .dozwell = 1510, .idle = 0, .busy = 7500}}, Kind::Fail,
         "at rest by GetProcessTimes, Dozwell 1510 ms over 30 s"},
        {"just under the bound", {{.way = "GetProcessTimes", .dozwell = 299, .idle = 0, .busy = 7500}}, Kind::Pass,
         "Dozwell 299 ms"},
        {"at the bound", {{.way = "GetProcessTimes", .dozwell = 300, .idle = 0, .busy = 7500}}, Kind::Fail,
         "Dozwell 300 ms"},
        {"neither sees the busy one", {ProcessTimesUnderWine}, Kind::Skip,
         "GetProcessTimes reads 10 ms for the checker's own process that kept a processor busy for 7500 ms"},
        {"the idle one charged too much", {{.way = "GetProcessTimes", .dozwell = 10, .idle = 320, .busy = 7500}},
         Kind::Skip, "reads 320 ms over 30 s for the checker's own process that only waits"},
        {"unreadable", {{.way = "GetProcessTimes"}}, Kind::Skip, "GetProcessTimes fails for another process"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeCpuAtRest({.reads = c.reads});
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
}

TEST(CostTest, TheBoundIsAHundredthOfTheSpanAsMeasured) {
    const CpuRead read = {.way = "GetProcessTimes", .dozwell = 350, .idle = 0, .busy = 9000};
    EXPECT_EQ(JudgeCpuAtRest({.spanMs = 30000, .reads = {read}}).kind, Kind::Fail);
    EXPECT_EQ(JudgeCpuAtRest({.spanMs = 36000, .reads = {read}}).kind, Kind::Pass);
    EXPECT_EQ(JudgeCpuAtRest({.failed = "the checker could not start its own processes"}).kind, Kind::Skip);
}

}  // namespace
