// Whether Dozwell's handles and GDI and USER objects grow over a soak: the
// counts must read for the checker's own process first, the first minute is
// the soak's to settle, and a count grows only where every sample of the
// last 30 s is above its count at the first minute.
#include "judges/Growth.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

const ResourceCounts Own = {.handles = 45, .gdi = 12, .user = 9};

// A sample every 10 s for two minutes; COUNTS gives each by its time.
template <typename Counts>
std::vector<ResourceSample> Soak(Counts counts, std::uint32_t seconds = 120) {
    std::vector<ResourceSample> samples;
    for (std::uint32_t at = 4000; at <= seconds * 1000; at += 10000) samples.push_back({at, counts(at)});
    return samples;
}

TEST(GrowthTest, NothingMayGrowAfterTheFirstMinute) {
    const auto flat = [](std::uint32_t at) {
        // Windows loads what the dialogs need in the first minute.
        return at < 30000 ? ResourceCounts{30, 6, 10} : ResourceCounts{41, 9, 14};
    };
    const auto leaking = [](std::uint32_t at) { return ResourceCounts{41 + at / 10000, 9, 14}; };
    const auto gdiLeak = [](std::uint32_t at) { return ResourceCounts{41, 9 + at / 20000, 14}; };
    // One round held a dialog open when it was sampled.
    const auto blip = [](std::uint32_t at) { return ResourceCounts{41, 9, at == 104000 ? 18ul : 14ul}; };
    struct Case {
        const char* what;
        SoakSeen seen;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {.what = "flat after settling",
         .seen = {.own = Own, .samples = Soak(flat)},
         .kind = Kind::Pass,
         .text = "handles 41 at 1:04 and 41 at 1:54, GDI objects 9 at 1:04 and 9 at 1:54"},
        {.what = "a handle a round",
         .seen = {.own = Own, .samples = Soak(leaking)},
         .kind = Kind::Fail,
         .text = "handles grew: 47 at 1:04, every sample of the last 30 s above it (lowest 49, last 52)"},
        {.what = "a GDI object every other round",
         .seen = {.own = Own, .samples = Soak(gdiLeak)},
         .kind = Kind::Fail,
         .text = "GDI objects grew"},
        {.what = "one sample above, then back", .seen = {.own = Own, .samples = Soak(blip)}, .kind = Kind::Pass,
         .text = ""},
        {.what = "counts that read 0 for the checker too (as Wine's)",
         .seen = {.own = {.handles = 0, .gdi = 0, .user = 0}, .samples = Soak(leaking)},
         .kind = Kind::Skip,
         .text = "answer 0 handles, 0 GDI objects and 0 USER objects for the checker's own process"},
        {.what = "GDI counts alone read 0", .seen = {.own = {.handles = 45, .gdi = 0, .user = 9}, .samples = Soak(flat)},
         .kind = Kind::Skip, .text = "0 GDI objects"},
        {.what = "not asked for",
         .seen = {.notAsked = "not asked for (run with --soak SECONDS)", .own = Own},
         .kind = Kind::Skip,
         .text = "not asked for"},
        {.what = "too short", .seen = {.own = Own, .samples = Soak(leaking, 70)}, .kind = Kind::Skip,
         .text = "too short to look past its first minute"},
        {.what = "Dozwell ended in the soak",
         .seen = {.own = Own, .failed = "Dozwell ended 0:42 into the soak", .samples = Soak(flat, 40)},
         .kind = Kind::Fail,
         .text = "ended 0:42"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeResourcesFlat(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

}  // namespace
