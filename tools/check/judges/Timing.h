// How often Dozwell looks at the cursor: once a second. Across visits of
// the Sleep Never corner that come at phases of its tick drawn at random,
// the delays from the cursor's rest to the flag going off spread over the
// second; delays that all come close together tell a faster tick, and one
// past a second and a margin a slower one. Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

inline constexpr unsigned SpreadVisits = 10;
// Delays all within this of each other are a tick faster than a second.
inline constexpr unsigned SpreadBoundMs = 250;
// What the measuring itself may add to a delay or take from it.
inline constexpr unsigned SpreadSlackMs = 50;
// A delay past this is a tick slower than a second.
inline constexpr unsigned SlowestMs = 1400;

// The odds that N delays of a tick of PERIODMS, each at a phase drawn at
// random, all come within WITHINMS of each other: the range of N uniform
// draws, N w^(N-1) - (N-1) w^N for w the share of the period.
double CloseOdds(unsigned n, unsigned withinMs, unsigned periodMs = 1000);

// "1 in 7000": the odds, rounded to two figures.
std::string OddsText(double odds);

struct SpreadSeen {
    std::string notOnBefore{};                  // why the flag cannot be watched; empty: it can
    std::vector<std::optional<unsigned>> delays{};  // ms from each rest to the flag off; none: not within 2.5 s
};

// timing.tick-spread.
Verdict JudgeTickSpread(const SpreadSeen& seen);

}  // namespace check
