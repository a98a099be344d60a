// A tick a second, told by the spread of delays over visits that come at
// phases drawn at random; the odds of a false alarm, stated by the judge,
// are those of the range of so many uniform draws.
#include "judges/Timing.h"

#include <gtest/gtest.h>

#include <random>

using namespace check;

namespace {

std::vector<std::optional<unsigned>> Delays(std::initializer_list<unsigned> ms) {
    std::vector<std::optional<unsigned>> delays;
    for (const unsigned d : ms) delays.emplace_back(d);
    return delays;
}

TEST(TimingTest, TheOddsOfAFalseAlarm) {
    const struct {
        unsigned n;
        unsigned within;
        double odds;
    } cases[] = {
        // 10 w^9 - 9 w^10 with w = 0.3: 1.9683e-4 - 5.3144e-5.
        {10, 300, 1.43686e-4},
        {2, 300, 0.51},       // 2 w - w^2
        {8, 300, 1.2903e-3},  // 8 w^7 - 7 w^8
        {10, 1000, 1.0},
        {10, 1500, 1.0},
        {1, 300, 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(CloseOdds(c.n, c.within), c.odds, c.odds * 1e-4) << c.n << " " << c.within;
    EXPECT_EQ(OddsText(1.43686e-4), "1 in 7000");
    EXPECT_EQ(OddsText(1.2903e-3), "1 in 780");
    EXPECT_EQ(OddsText(0.51), "1 in 2");
    EXPECT_EQ(OddsText(1.0), "1 in 1");
}

TEST(TimingTest, TheBoundFailsAFasterTickAndOnlyRarelyAOneSecondOne) {
    // Draws as a one-second tick's phases give them, many times over: the
    // share that fails is about the odds the judge states.
    std::mt19937 random(31);
    std::uniform_int_distribution<unsigned> phase(0, 999);
    std::uniform_int_distribution<unsigned> slack(0, SpreadSlackMs);
    int failed = 0;
    const int runs = 50000;
    for (int run = 0; run < runs; ++run) {
        SpreadSeen seen;
        for (unsigned visit = 0; visit < SpreadVisits; ++visit) seen.delays.emplace_back(phase(random) + slack(random));
        if (JudgeTickSpread(seen).kind == Kind::Fail) ++failed;
    }
    EXPECT_LE(static_cast<double>(failed) / runs, CloseOdds(SpreadVisits, SpreadBoundMs + SpreadSlackMs) * 2);
}

TEST(TimingTest, DelaysAsMeasured) {
    const struct {
        const char* what;
        SpreadSeen seen;
        Kind kind;
        const char* in;
    } cases[] = {
        // Wine 8, Dozwell's one-second tick.
        {"a tick a second", {.delays = Delays({430, 30, 750, 210, 600, 90, 380, 520, 680, 160})}, Kind::Pass,
         "10 visits, the flag off 0.03 s to 0.75 s after the rest; delays all within 0.25 s of each other fail, which "
         "a one-second tick gives with odds of 1 in 7000"},
        // A tick every 100 ms.
        {"ten ticks a second", {.delays = Delays({60, 90, 40, 130, 70, 100, 50, 80, 120, 60})}, Kind::Fail,
         "all within 0.09 s of each other: Dozwell looks more often than once a second"},
        {"a tick every two seconds", {.delays = Delays({430, 1630, 750, 210, 1900, 90, 380, 520, 680, 160})}, Kind::Fail,
         "a delay past 1.40 s tells a tick slower than a second"},
        {"no reaction", {.delays = {430, std::nullopt}}, Kind::Fail, "visit 2: the flag did not go off"},
        {"the flag unreadable", {.notOnBefore = "a policy switches the screen saver off"}, Kind::Skip, "a policy"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeTickSpread(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
}

}  // namespace
