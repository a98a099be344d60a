/*
 * Judges from the delays of several visits whether Dozwell's tick is a one-second one.
 * JudgeTickSpread fails a delay that is missing or too long, and delays too close together.
 * CloseOdds and OddsText add to the verdict how often a right tick would fail by chance.
 */
#include "judges/Timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace check {

namespace {

std::string Seconds(unsigned ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
    return text;
}

}  // namespace

double CloseOdds(unsigned n, unsigned withinMs, unsigned periodMs) {
    // A single delay is always within any range of itself, and for N of 0 the unsigned n - 1 below
    // would wrap.
    if (n < 2) return 1;
    const double w = std::min(1.0, static_cast<double>(withinMs) / periodMs);
    // For 10 visits, 300 ms and a period of 1000, w is 0.3 and the odds are 0.000197 - 0.000053,
    // about 0.000144.
    return n * std::pow(w, n - 1) - (n - 1.0) * std::pow(w, n);
}

std::string OddsText(double odds) {
    if (odds <= 0) return "none";
    const double in = 1 / odds;
    if (in < 1.5) return "1 in 1";
    // The place of the second figure: for 1 in 6960 the scale is 100, which gives "1 in 7000".
    const double scale = std::pow(10.0, std::floor(std::log10(in)) - 1);
    const double rounded = in < 10 ? std::round(in) : std::round(in / scale) * scale;
    char text[32];
    std::snprintf(text, sizeof text, "1 in %.0f", rounded);
    return text;
}

Verdict JudgeTickSpread(const SpreadSeen& seen) {
    if (!seen.notOnBefore.empty()) return {Kind::Skip, seen.notOnBefore};
    const unsigned n = static_cast<unsigned>(seen.delays.size());
    const std::string bound = "delays all within " + Seconds(SpreadBoundMs) +
                              " of each other fail, which a one-second tick gives with odds of " +
                              OddsText(CloseOdds(n, SpreadBoundMs + SpreadSlackMs));
    unsigned least = ~0u;
    unsigned most = 0;
    for (std::size_t i = 0; i < seen.delays.size(); ++i) {
        if (!seen.delays[i])
            return {Kind::Fail, "visit " + std::to_string(i + 1) +
                                    ": the flag did not go off within 2.5 s of the cursor's rest in the Sleep Never corner"};
        least = std::min(least, *seen.delays[i]);
        most = std::max(most, *seen.delays[i]);
    }
    // After the loop, so a single visit whose flag stayed on still fails.
    if (n < 2) return {Kind::Skip, "fewer than two visits were timed"};
    const std::string figures = std::to_string(n) + " visits, the flag off " + Seconds(least) + " to " + Seconds(most) +
                                " after the rest";
    if (most > SlowestMs)
        return {Kind::Fail, figures + ": a delay past " + Seconds(SlowestMs) + " tells a tick slower than a second"};
    // A spread of exactly SpreadBoundMs passes.
    if (most - least < SpreadBoundMs)
        return {Kind::Fail, figures + ", all within " + Seconds(most - least) +
                                " of each other: Dozwell looks more often than once a second; " + bound};
    return {Kind::Pass, figures + "; " + bound};
}

}  // namespace check
