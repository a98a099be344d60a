// The verdicts of the checks whose controls only Windows can answer: each
// control, when the system fails it, turns the verdict into a SKIP, and a
// Dozwell that does not do its part fails only where the control passed.
#include "judges/Judge.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

// These stand for HRESULTs, where the high bit marks failure: 0 and 1 both count as an icon found,
// and 0x80004005 does not.
constexpr Answer Ok = 0;
constexpr Answer False = 1;  // S_FALSE, with the right rectangle
constexpr Answer Failed = static_cast<Answer>(0x80004005);

// A lookup that can be relied on: asked for a window without an icon it fails, and asked for the
// checker's own probe icon it succeeds. Both are needed, as a call that always fails or always
// succeeds would get one of them right.
const IconLookup Usable = {.taskbar = true, .getRect = true, .none = Failed, .probeAdded = true, .probe = Ok};

// Each case below differs from Usable in one field, so the reason it expects can come from that
// field alone.
TEST(JudgeTest, IconLookupNeedsTheCheckersOwnProbeIcon) {
    struct Case {
        const char* what;
        IconLookup lookup;
        const char* why;  // empty: usable
    };
    const Case cases[] = {
        {.what = "usable", .lookup = Usable, .why = ""},
        {.what = "the probe found with S_FALSE",
         .lookup = {.taskbar = true, .getRect = true, .none = Failed, .probeAdded = true, .probe = False},
         .why = ""},
        {.what = "no taskbar",
         .lookup = {.taskbar = false, .getRect = true, .none = Failed, .probeAdded = true, .probe = Ok},
         .why = "no taskbar"},
        {.what = "no Shell_NotifyIconGetRect",
         .lookup = {.taskbar = true, .getRect = false, .none = Failed, .probeAdded = true, .probe = Ok},
         .why = "has no Shell_NotifyIconGetRect"},
        {.what = "not implemented",
         .lookup = {.taskbar = true, .getRect = true, .none = NotImplemented, .probeAdded = true, .probe = Ok},
         .why = "E_NOTIMPL"},
        {.what = "finds an icon that is not there",
         .lookup = {.taskbar = true, .getRect = true, .none = Ok, .probeAdded = true, .probe = Ok},
         .why = "for a window that has no icon"},
        {.what = "the probe refused",
         .lookup = {.taskbar = true, .getRect = true, .none = Failed, .probeAdded = false, .probe = Ok},
         .why = "refused the checker's own probe icon"},
        {.what = "the probe not found (an overflow area the call cannot see into)",
         .lookup = {.taskbar = true, .getRect = true, .none = Failed, .probeAdded = true, .probe = Failed},
         .why = "does not find the checker's own probe icon"},
    };
    for (const auto& c : cases) {
        const std::string why = IconLookupUnavailable(c.lookup);
        // An empty fragment is found in any string, so the usable cases need an exact comparison;
        // with find alone a wrong refusal would pass.
        if (*c.why == '\0') {
            EXPECT_EQ(why, "") << c.what;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
    }
}

// The icon counts as found with S_OK or S_FALSE. The second answer is a control: where icon 2 is
// found too, finding the first proves nothing and the verdict is a SKIP. A reason in unavailable
// turns what would be a FAIL into a SKIP.
TEST(JudgeTest, StartIcon) {
    struct Case {
        const char* what;
        std::string unavailable;
        Answer first;
        Answer second;
        Kind kind;
    };
    const Case cases[] = {
        {.what = "found", .unavailable = "", .first = Ok, .second = Failed, .kind = Kind::Pass},
        {.what = "found with S_FALSE", .unavailable = "", .first = False, .second = Failed, .kind = Kind::Pass},
        {.what = "not found", .unavailable = "", .first = Failed, .second = Failed, .kind = Kind::Fail},
        {.what = "not found where the probe was not either",
         .unavailable = "probe not found",
         .first = Failed,
         .second = Failed,
         .kind = Kind::Skip},
        {.what = "an icon 2 found too", .unavailable = "", .first = Ok, .second = Ok, .kind = Kind::Skip},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeIcon(c.unavailable, c.first, c.second).kind, c.kind) << c.what;
}

// A missing icon shows that Dozwell removed it only if the desktop keeps the icon of a process
// that died without doing so. The control therefore passes when the dead probe's icon is still
// found. When the probe itself could not be run, its reason comes back word for word, whatever the
// lookup answered.
TEST(JudgeTest, IconGoneNeedsADeadProbesIconKept) {
    EXPECT_EQ(DeadIconsUnavailable({.failed = "", .after = Ok}), "");
    EXPECT_NE(DeadIconsUnavailable({.failed = "", .after = Failed}).find("drops the icon of a process"),
              std::string::npos);
    EXPECT_EQ(DeadIconsUnavailable({.failed = "no probe process", .after = Ok}), "no probe process");

    struct Case {
        const char* what;
        std::string unavailable;
        bool ended;
        Answer after;
        std::string dead;
        Kind kind;
    };
    // The order of the questions matters. Without a lookup the answer is a SKIP, even though the
    // icon reads as found. An icon still there is a FAIL whatever the dead probe showed, because a
    // desktop that drops dead icons cannot excuse one that stays. Only a missing icon depends on
    // the probe: a PASS where dead icons are kept, a SKIP where they vanish by themselves.
    const Case cases[] = {
        {.what = "gone, dead icons kept",
         .unavailable = "",
         .ended = true,
         .after = Failed,
         .dead = "",
         .kind = Kind::Pass},
        {.what = "gone, but dead icons vanish by themselves",
         .unavailable = "",
         .ended = true,
         .after = Failed,
         .dead = "drops",
         .kind = Kind::Skip},
        {.what = "still there", .unavailable = "", .ended = true, .after = Ok, .dead = "", .kind = Kind::Fail},
        {.what = "still there, whatever the probe showed",
         .unavailable = "",
         .ended = true,
         .after = False,
         .dead = "drops",
         .kind = Kind::Fail},
        {.what = "not ended", .unavailable = "", .ended = false, .after = Failed, .dead = "", .kind = Kind::Fail},
        {.what = "no lookup", .unavailable = "E_NOTIMPL", .ended = true, .after = Ok, .dead = "", .kind = Kind::Skip},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeIconGone(c.unavailable, c.ended, c.after, c.dead).kind, c.kind) << c.what;
}

// Before Dozwell is judged, the checker's own request by Dozwell's route
// (and, where that shows nothing, its own start of the chosen .scr) tells
// whether a screen saver can start and be seen here at all.
TEST(JudgeTest, SaverStartNeedsTheCheckersOwnRequestToStartOne) {
    // Both visits fit a request on the second tick. With ticks at 100, 1100, 2100 and so on, the
    // first visit rests at 1900, the ticks after it fall at 2100 and 3100, and the screen saver is
    // seen at 3400, 300 ms after the second. In the other visit they fall at 8100 and 9100, and it
    // is seen at 9450.
    const std::vector<SaverVisit> started = {{.tick = 100, .rested = 1900, .seen = 3400},
                                             {.tick = 6100, .rested = 7900, .seen = 9450}};
    struct Case {
        const char* what;
        SaverStart seen;
        Kind kind;
        const char* text;
    };
    // The first case carries the same request and visits as the passing one at the end, so
    // quietBefore alone must make it a SKIP. A requestRan that is missing means the checker's own
    // request showed nothing; the fallback fields then decide which reason is given. Only once
    // requestRan is set can a visit without a screen saver count against Dozwell.
    const Case cases[] = {
        {.what = "one ran before the corner",
         .seen = {.quietBefore = false, .requestRan = 300, .visits = started},
         .kind = Kind::Skip,
         .text = "before it went into the corner"},
        {.what = "the own request could not be made",
         .seen = {.quietBefore = true, .requestFailed = "no window", .visits = {}},
         .kind = Kind::Skip,
         .text = "could not ask for a screen saver itself by Dozwell's route: no window"},
        {.what = "Windows declines the route, a /s start shows",
         .seen = {.quietBefore = true, .fallbackRan = 900},
         .kind = Kind::Skip,
         .text = "Windows declines Dozwell's route here"},
        {.what = "nothing shows either way (as Wine)",
         .seen = {.quietBefore = true},
         .kind = Kind::Skip,
         .text = "this desktop shows no running screen saver"},
        {.what = "nothing shows, and the checker could not start the .scr",
         .seen = {.quietBefore = true, .fallbackFailed = "CreateProcess failed with error 2"},
         .kind = Kind::Skip,
         .text = "error 2"},
        {.what = "the own request started one, Dozwell's did not",
         .seen = {.quietBefore = true, .requestRan = 300, .visits = {{.tick = 100, .rested = 1900, .seen = {}}}},
         .kind = Kind::Fail,
         .text = "no screen saver ran within 8.0 s"},
        {.what = "both started one, on the second tick",
         .seen = {.quietBefore = true, .requestRan = 300, .visits = started},
         .kind = Kind::Pass,
         .text = "after 1.5 s, on the second tick"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeSaverStart(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

// A Dozwell on the desktop of a clock that may start anywhere (GetTickCount
// wraps), ticking once a second from its own phase: it asks for the screen
// saver on the first or the second tick of a visit, and the screen saver
// shows a while after the request.
struct TickingDozwell {
    std::uint32_t phase;    // a time at which it ticks
    unsigned askOn;         // 1 or 2: which tick of a visit asks
    unsigned showsAfterMs;  // from its request to a running screen saver
    unsigned drift = 0;     // ms its ticks of a visit come later than the tick seen before says

    // Gives the first tick strictly later than AFTER: a time that is itself a tick yields the next
    // one, a full period on. With phase 100 and AFTER 1900, 800 ms have passed since the tick at
    // 1100, so the answer is 1900 + 200 = 2100. The difference is unsigned, so for a time later
    // than the phase it stays right when the clock wraps between the two.
    std::uint32_t NextTick(std::uint32_t after) const {
        const std::uint32_t since = (after - phase) % TickMs;
        return after + (TickMs - since);
    }
};

// The checker's visits as the Sleep Now check makes them: a tick seen through
// the Sleep Never corner's flag (it reads the change within 10 ms), then a
// rest planned from it, until the visits tell.
SaverStart Visit(const TickingDozwell& dozwell, std::uint32_t start, unsigned requestMs) {
    // Simulates the same loop of visits and returns what the judge would be given. VisitsTell
    // alone ends it, so the number of visits depends on how clearly they answer; it also turns
    // true after five visits that tell nothing, as a test below shows, so that undecided visits do
    // not go on for good.
    SaverStart seen{.quietBefore = true, .requestRan = requestMs};
    std::uint32_t now = start;
    while (!VisitsTell(seen)) {
        // Waits at least 400 ms from the start of the visit, then adds the 10 ms that the reading
        // may lag. With phase 0 and a visit starting at 0, the tick at 1000 is recorded as 1010,
        // and the rest is asked for no earlier than 2310.
        const std::uint32_t tick = dozwell.NextTick(now + 400) + 10;
        const std::uint32_t rested = PlannedRest(tick, tick + 1300);
        // Drift delays the ticks after the rest but not the one the plan was made from, so the
        // plan is tested against a timer that runs late.
        const std::uint32_t first = dozwell.NextTick(rested) + dozwell.drift;
        const std::uint32_t asked = dozwell.askOn == 1 ? first : first + TickMs;
        seen.visits.push_back({.tick = tick, .rested = rested, .seen = asked + dozwell.showsAfterMs});
        // The next visit starts 1.5 s after the screen saver showed, at a point in Dozwell's
        // period that the judge is not told.
        now = asked + dozwell.showsAfterMs + 1500;
    }
    return seen;
}

// Told apart whatever the phase of Dozwell's ticks, and wherever the clock
// starts: a start on the first tick fails, one on the second passes, though
// the screen saver may show sooner or later than the checker's own did.
TEST(JudgeTest, SaverStartTellsTheFirstTickFromTheSecondAtAnyPhase) {
    // The last start lies 4096 ms before the 32-bit clock wraps, so its visits run across the wrap
    // and every difference of times must be taken unsigned.
    const std::uint32_t starts[] = {0, 123457, 0xFFFFF000u};
    // Set against the checker's own 250 and 500 ms below, the screen saver shows up to 460 ms
    // sooner (40 against 500) or 400 ms later (650 against 250) than the request would predict.
    const unsigned showsAfter[] = {40, 300, 650};
    for (const std::uint32_t start : starts) {
        // Steps of 37 ms give 28 phases from 0 to 999, so rests fall close before, close after and
        // well between ticks.
        for (std::uint32_t phase = 0; phase < TickMs; phase += 37) {
            for (const unsigned shows : showsAfter) {
                for (const unsigned drift : {0u, 30u}) {
                    // The two differ only in the tick they ask on. Each setting must pass one and
                    // fail the other, so a judge that leans to one side cannot satisfy both.
                    const TickingDozwell second{.phase = start + phase, .askOn = 2, .showsAfterMs = shows, .drift = drift};
                    const TickingDozwell first{.phase = start + phase, .askOn = 1, .showsAfterMs = shows, .drift = drift};
                    for (const unsigned request : {250u, 500u}) {
                        const Verdict right = JudgeSaverStart(Visit(second, start, request));
                        EXPECT_EQ(right.kind, Kind::Pass) << phase << " " << shows << " " << request << ": " << right.text;
                        const Verdict wrong = JudgeSaverStart(Visit(first, start, request));
                        EXPECT_EQ(wrong.kind, Kind::Fail) << phase << " " << shows << " " << request << ": " << wrong.text;
                        // A FAIL for want of any screen saver would have the right kind but the
                        // wrong reason.
                        EXPECT_NE(wrong.text.find("on the first tick"), std::string::npos) << wrong.text;
                    }
                }
            }
        }
    }
}

// Without a tick to plan by, a visit that may have come to rest just after
// a tick cannot tell; the times are printed either way.
TEST(JudgeTest, SaverStartSaysWhatItCouldNotTell) {
    // With the checker's own 800 ms taken off, the request falls 0.8 s after the rest when seen at
    // 6600. The first tick comes within a second of the rest and the second within the second
    // after, so 0.8 s is too near the border to decide. Seen at 5750, sooner than 800 ms after the
    // rest, it can only be the first; seen at 7000 the request falls 1.2 s after, which only the
    // second tick reaches.
    const SaverVisit unplanned = {.tick = {}, .rested = 5000, .seen = 6600};
    EXPECT_EQ(TickOfVisit(unplanned, 800), TickSeen::Unsure);
    EXPECT_EQ(TickOfVisit({.tick = {}, .rested = 5000, .seen = 5750}, 800), TickSeen::First);
    EXPECT_EQ(TickOfVisit({.tick = {}, .rested = 5000, .seen = 7000}, 800), TickSeen::Second);
    SaverStart seen{.quietBefore = true, .requestRan = 800};
    // Five undecided visits are enough to stop visiting. VisitsTell being true therefore means
    // that no more visits are wanted, not that the tick is known; the verdict is then a SKIP that
    // lists the times, here 6600 - 5000 = 1.60 s.
    for (int i = 0; i < 5; ++i) seen.visits.push_back(unplanned);
    EXPECT_TRUE(VisitsTell(seen));
    const Verdict verdict = JudgeSaverStart(seen);
    EXPECT_EQ(verdict.kind, Kind::Skip) << verdict.text;
    EXPECT_NE(verdict.text.find("the times do not tell the first tick from the second: visit 1: ran 1.60 s after the "
                                "rest; visit 2"),
              std::string::npos)
        << verdict.text;
    // Without a tick the rest stays where it was asked for. With one it moves later, never
    // earlier, to a point 800 ms after a tick, which leaves 200 ms before the next: after a tick
    // at 1000, 1500 becomes 1800, and 1800 stays as it is.
    EXPECT_EQ(PlannedRest(std::nullopt, 4242), 4242u);
    EXPECT_EQ(PlannedRest(1000, 1500), 1800u);
    EXPECT_EQ(PlannedRest(1000, 1800), 1800u);
    // The tick is 256 ms before the clock wraps, so the planned rest is 544 on the new count. Both
    // sides wrap alike because the sum is unsigned.
    EXPECT_EQ(PlannedRest(0xFFFFFF00u, 0xFFFFFF00u), 0xFFFFFF00u + 800);
}

// Sleep Never's flag: on before Dozwell starts (else a SKIP that says why),
// not switched off by Dozwell before the cursor moves, off at every sample
// of the rest, on again after.
TEST(JudgeTest, SleepNeverFlag) {
    // Times in milliseconds: the flag went off 700 ms after the cursor came to rest, was sampled
    // for 6 s, and came on again 900 ms after the visit.
    const FlagVisit good = {.offAfter = 700, .restMs = 6000, .backAfter = 900};
    // Works on a copy, so a case carries its own change and leaves the good visit as it was for
    // the next.
    auto with = [&](auto change) {
        FlagVisit visit = good;
        change(visit);
        return visit;
    };
    struct Case {
        const char* what;
        FlagVisit visit;
        Kind off;
        Kind back;
        const char* text;  // in flag-off's
    };
    // The two verdicts are judged apart. A flag that comes on again during the rest fails the
    // first but may still pass the second, and one that never returns does the reverse. When it
    // was off before the cursor moved, or never went off, both fail, because there was no change
    // by the corner to undo. A reason in notOnBefore skips both.
    const Case cases[] = {
        {.what = "as it should", .visit = good, .off = Kind::Pass, .back = Kind::Pass, .text = "at every sample of the 6.0 s"},
        {.what = "a policy keeps it off",
         .visit = with([](FlagVisit& v) { v.notOnBefore = "a policy switches the screen saver off"; }),
         .off = Kind::Skip,
         .back = Kind::Skip,
         .text = "a policy switches the screen saver off"},
        {.what = "off as soon as Dozwell runs",
         .visit = with([](FlagVisit& v) { v.offAtStart = true; }),
         .off = Kind::Fail,
         .back = Kind::Fail,
         .text = "once Dozwell ran, before the cursor moved"},
        {.what = "never off",
         .visit = with([](FlagVisit& v) { v.offAfter.reset(); v.backAfter.reset(); }),
         .off = Kind::Fail,
         .back = Kind::Fail,
         .text = "still TRUE 2.5 s after"},
        {.what = "on again 5 s into the rest",
         .visit = with([](FlagVisit& v) { v.onAgainAt = 5000; }),
         .off = Kind::Fail,
         .back = Kind::Pass,
         .text = "then TRUE again 5.0 s later"},
        {.what = "not back after the visit",
         .visit = with([](FlagVisit& v) { v.backAfter.reset(); }),
         .off = Kind::Pass,
         .back = Kind::Fail,
         .text = ""},
    };
    // The text is looked for in the flag-off verdict only; an empty one matches anything, so that
    // case checks just the kinds.
    for (const auto& c : cases) {
        const Verdict off = JudgeFlagOff(c.visit);
        EXPECT_EQ(off.kind, c.off) << c.what << ": " << off.text;
        EXPECT_NE(off.text.find(c.text), std::string::npos) << c.what << ": " << off.text;
        EXPECT_EQ(JudgeFlagBack(c.visit).kind, c.back) << c.what << ": " << JudgeFlagBack(c.visit).text;
    }
}

// With neededMs set, the samples must also cover that length.
TEST(JudgeTest, TheLongHoldSamplesHalfAMinute) {
    // Measured under Wine: off 0.9 s after the rest, and 30 s sampled after.
    const FlagVisit held = {.offAfter = 900, .restMs = 30000, .neededMs = 30000};
    const Verdict pass = JudgeFlagOff(held);
    EXPECT_EQ(pass.kind, Kind::Pass);
    EXPECT_NE(pass.text.find("at every sample of the 30.0 s after"), std::string::npos) << pass.text;
    // On again at 20 s is a FAIL although the flag was off for longer than a whole short visit.
    FlagVisit onAt20 = held;
    onAt20.onAgainAt = 20000;
    EXPECT_EQ(JudgeFlagOff(onAt20).kind, Kind::Fail);
    // Six seconds without a fault do not show that the flag holds for thirty, so a rest shorter
    // than neededMs gives a SKIP rather than a PASS.
    FlagVisit shortRest = held;
    shortRest.restMs = 6000;
    EXPECT_EQ(JudgeFlagOff(shortRest).kind, Kind::Skip);
}

// Uses the same controls as the Sleep Now check but no visits: ran is the time from Dozwell's
// start to a running screen saver, and nullopt means none was seen. The controls are judged first,
// so the last case is a SKIP although a screen saver ran at 1200 ms; one that ran earlier leaves
// open who started this one.
TEST(JudgeTest, LaunchAtStartNeedsTheCheckersOwnRequestToStartOne) {
    const struct {
        const char* what;
        SaverStart seen;
        std::optional<unsigned> ran;
        Kind kind;
        const char* text;
    } cases[] = {
        {"ran", {.quietBefore = true, .requestRan = 300}, 1200, Kind::Pass, "ran 1.20 s after Dozwell's start"},
        {"none", {.quietBefore = true, .requestRan = 300}, std::nullopt, Kind::Fail, "no screen saver ran within 8.0 s"},
        // Wine 8: neither the request nor the checker's own start shows one (measured).
        {"Wine", {.quietBefore = true}, std::nullopt, Kind::Skip, "this desktop shows no running screen saver"},
        {"the route declined", {.quietBefore = true, .fallbackRan = 900}, std::nullopt, Kind::Skip,
         "Windows declines Dozwell's route here"},
        {"one ran before", {.quietBefore = false, .requestRan = 300}, 1200, Kind::Skip, "before Dozwell started"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeLaunchStart(c.seen, c.ran);
        EXPECT_EQ(verdict.kind, c.kind) << c.what;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
    // An empty answer means the route works here; the checker's own request having started a
    // screen saver is enough for it.
    EXPECT_EQ(SaverRouteUnavailable({.requestRan = 300}), "");
}

TEST(JudgeTest, SleepNeverLeavesTheProfileAlone) {
    // Type 1 is REG_SZ, and the data is the digit with its terminating zero, which the verdict
    // prints as "1" (REG_SZ).
    const RegistryValue on = {"ScreenSaveActive", 1, {'1', 0}};
    const RegistryValue off = {"ScreenSaveActive", 1, {'0', 0}};
    struct Case {
        const char* what;
        std::optional<RegistryValue> before;
        std::vector<ProfileRead> later;
        Kind kind;
        const char* text;
    };
    // Each later reading is compared with the one before the visit, not with a fixed "1". A
    // profile that was off beforehand must stay off, so switching it on afterwards is a FAIL, and
    // a value that was absent must stay absent. The label of the reading that differs goes into
    // the sentence, so the text also tells when the change was seen.
    const Case cases[] = {
        {.what = "untouched",
         .before = on,
         .later = {{"in the corner", on}, {"after the visit", on}},
         .kind = Kind::Pass,
         .text = "\"1\" (REG_SZ) throughout"},
        {.what = "written off in the corner",
         .before = on,
         .later = {{"in the corner", off}, {"after the visit", on}},
         .kind = Kind::Fail,
         .text = "ScreenSaveActive read \"1\" (REG_SZ) before the visit and \"0\" (REG_SZ) in the corner"},
        {.what = "not there before, written in the corner",
         .before = std::nullopt,
         .later = {{"in the corner", off}},
         .kind = Kind::Fail,
         .text = "read none before the visit and \"0\" (REG_SZ) in the corner"},
        {.what = "written on after a visit that found it off",
         .before = off,
         .later = {{"in the corner", off}, {"after the visit", on}},
         .kind = Kind::Fail,
         .text = "after the visit"},
        {.what = "not there throughout", .before = std::nullopt, .later = {{"in the corner", std::nullopt}},
         .kind = Kind::Pass, .text = "none"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeProfileUntouched("Control Panel\\Desktop", "ScreenSaveActive", c.before, c.later);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

TEST(JudgeTest, TheNotice) {
    struct Case {
        const char* what;
        NoticeAfterNo seen;
        Kind kind;
        const char* text;
    };
    // A PASS needs all three: the notice closed, it did not come back, and Dozwell still runs.
    // Each failing case spoils one of them, and the text must name that one.
    const Case cases[] = {
        {.what = "closed, not again, still running",
         .seen = {.closed = true, .shownAgain = false, .running = true},
         .kind = Kind::Pass,
         .text = ""},
        {.what = "still open", .seen = {.closed = false, .running = true}, .kind = Kind::Fail, .text = "still open"},
        {.what = "opened again in a new window",
         .seen = {.closed = true, .shownAgain = true, .running = true},
         .kind = Kind::Fail,
         .text = "showed again"},
        {.what = "Dozwell ended on No",
         .seen = {.closed = true, .shownAgain = false, .running = false, .exitCode = 0},
         .kind = Kind::Fail,
         .text = "no longer ran 6 s after the notice closed (exit code 0)"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeNoClosesIt(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
    // This judges a second visit in the same run. A reason in cannot makes it a SKIP with that
    // text, since a notice that never appeared cannot be said to have stayed away; without the
    // reason, noticeAgain being false would look like a PASS.
    EXPECT_EQ(JudgeOnceARun({.cannot = "", .noticeAgain = false}).kind, Kind::Pass);
    EXPECT_EQ(JudgeOnceARun({.cannot = "", .noticeAgain = true}),
              (Verdict{Kind::Fail, "a second Sleep Now visit in the same run brought the notice again"}));
    EXPECT_EQ(JudgeOnceARun({.cannot = "there was no notice", .noticeAgain = false}),
              (Verdict{Kind::Skip, "there was no notice"}));
}

// The answer has three states, so that not being able to tell is kept apart from not being held.
// Unknown gives a SKIP whose text is the reason that came with the answer.
TEST(JudgeTest, DisplayRequest) {
    const RequestAnswer held = {.request = Request::Held, .why = ""};
    const RequestAnswer notHeld = {.request = Request::NotHeld, .why = ""};
    const RequestAnswer unknown = {.request = Request::Unknown, .why = "no own request"};
    EXPECT_EQ(JudgeRequestHeld(held).kind, Kind::Pass);
    EXPECT_EQ(JudgeRequestHeld(notHeld).kind, Kind::Fail);
    EXPECT_EQ(JudgeRequestHeld(unknown), (Verdict{Kind::Skip, "no own request"}));

    struct Case {
        const char* what;
        RequestAnswer before;
        RequestAnswer after;
        Kind kind;
    };
    // The request has ended only if it was seen held first. Not held both before and after is
    // therefore a FAIL, though nothing is held at the end. An unknown answer on either side leaves
    // the change unproven and gives a SKIP.
    const Case cases[] = {
        {.what = "held, then gone", .before = held, .after = notHeld, .kind = Kind::Pass},
        {.what = "held, and still", .before = held, .after = held, .kind = Kind::Fail},
        {.what = "never seen held, so never seen to end", .before = notHeld, .after = notHeld, .kind = Kind::Fail},
        {.what = "no answer before", .before = unknown, .after = notHeld, .kind = Kind::Skip},
        {.what = "no answer after", .before = held, .after = unknown, .kind = Kind::Skip},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeRequestGone(c.before, c.after, "after the cursor left").kind, c.kind) << c.what;
}

TEST(JudgeTest, DpiAwareness) {
    // Two controls surround Dozwell's own answer. A process that declares no awareness must not
    // read as v2, or the reading would say nothing about Dozwell's declaration; and the checker,
    // which does declare it, must read as v2, or this system has none to give.
    const DpiAnswers good = {.lookup = true,
                             .dozwell = PerMonitorV2,
                             .undeclared = "unaware",
                             .undeclaredFailed = "",
                             .own = PerMonitorV2,
                             .declared = "SetProcessDpiAwarenessContext succeeded"};
    struct Case {
        const char* what;
        DpiAnswers seen;
        Kind kind;
        const char* text;
    };
    auto with = [&](auto change) {
        DpiAnswers seen = good;
        change(seen);
        return seen;
    };
    const Case cases[] = {
        {.what = "v2", .seen = good, .kind = Kind::Pass, .text = ""},
        {.what = "Dozwell unaware",
         .seen = with([](DpiAnswers& s) { s.dozwell = "unaware"; }),
         .kind = Kind::Fail,
         .text = "not per-monitor aware v2"},
        {.what = "no lookup", .seen = with([](DpiAnswers& s) { s.lookup = false; }), .kind = Kind::Skip, .text = ""},
        {.what = "the control's window not found",
         .seen = with([](DpiAnswers& s) {
             s.undeclared = "";
             s.undeclaredFailed = "the checker's control process showed no window";
             // Dozwell reads as unaware here, which alone is a FAIL in the case above; the missing
             // control must win and make it a SKIP.
             s.dozwell = "unaware";
         }),
         .kind = Kind::Skip,
         .text = "showed no window"},
        {.what = "v2 for everyone",
         .seen = with([](DpiAnswers& s) { s.undeclared = PerMonitorV2; }),
         .kind = Kind::Skip,
         .text = "declared none too"},
        {.what = "no v2 anywhere (as Wine)",
         .seen = with([](DpiAnswers& s) { s.own = s.dozwell = s.undeclared = "per-monitor aware (v1)"; }),
         .kind = Kind::Skip,
         .text = "no per-monitor awareness v2"},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeDpi(c.seen);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.text;
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

// Dozwell has the id 7 here. RmNotAlone returns a reason, and it is empty only when the list is
// that one program. A list without Dozwell, or an empty one, is not alone either: an empty list
// holds no other program, but it does not hold the one to be closed.
TEST(JudgeTest, RestartManagerOnlyWithDozwellAlone) {
    struct Case {
        const char* what;
        std::vector<RmListed> listed;
        bool alone;
    };
    const Case cases[] = {
        {.what = "alone", .listed = {{.id = 7, .name = "Dozwell"}}, .alone = true},
        {.what = "with another", .listed = {{.id = 7, .name = "Dozwell"}, {.id = 9, .name = "Editor"}}, .alone = false},
        {.what = "not listed", .listed = {{.id = 9, .name = "Editor"}}, .alone = false},
        {.what = "nothing listed", .listed = {}, .alone = false},
    };
    for (const auto& c : cases) EXPECT_EQ(RmNotAlone(c.listed, 7).empty(), c.alone) << c.what;
}

// Only a program with windows can be closed by the end-of-session messages;
// any other type would be ended by force or not at all.
TEST(JudgeTest, RestartManagerAppType) {
    struct Case {
        std::uint32_t type;
        Verdict verdict;
    };
    // The shared end of the failing sentences. The verdicts are compared whole, so a change in
    // this wording must be made here too.
    const std::string cannot =
        ", which it cannot close gracefully: it closes RmMainWindow and RmOtherWindow programs by the "
        "end-of-session messages to their windows";
    // Only types 1 and 2 pass. A number without a name, such as 77, also fails and is printed as
    // it is, so a type that is not known is not taken for one with windows.
    const Case cases[] = {
        {1, {Kind::Pass, "RmMainWindow"}},
        {2, {Kind::Pass, "RmOtherWindow"}},
        {0, {Kind::Fail, "the Restart Manager takes Dozwell for RmUnknownApp" + cannot}},
        {3, {Kind::Fail, "the Restart Manager takes Dozwell for RmService" + cannot}},
        {4, {Kind::Fail, "the Restart Manager takes Dozwell for RmExplorer" + cannot}},
        {5, {Kind::Fail, "the Restart Manager takes Dozwell for RmConsole" + cannot}},
        {1000, {Kind::Fail, "the Restart Manager takes Dozwell for RmCritical" + cannot}},
        {77, {Kind::Fail, "the Restart Manager takes Dozwell for type 77" + cannot}},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeAppType(c.type), c.verdict) << c.type;
}

// Any way of not holding the mutex is another checker, perhaps one with
// other rights: this one then ends with one sentence.
TEST(JudgeTest, OneCheckerAtATime) {
    struct Case {
        const char* what;
        MutexAnswer answer;
        const char* sentence;  // in it; empty: this checker is the only one
    };
    // An abandoned wait counts as success: Windows hands the mutex to the waiter when its owner
    // ended without releasing it, so a killed checker does not block the next one. In the elevated
    // case waited is 0, the value of a wait that succeeded, so made must be looked at first or
    // this checker would believe itself alone. Any other answer, a failed wait included, is
    // treated as not holding the mutex.
    const Case cases[] = {
        {.what = "made and taken", .answer = {.made = true, .error = "", .waited = WaitObject0}, .sentence = ""},
        {.what = "left by a checker that was killed",
         .answer = {.made = true, .error = "", .waited = WaitAbandoned},
         .sentence = ""},
        {.what = "held by another",
         .answer = {.made = true, .error = "", .waited = WaitTimeout},
         .sentence = "another dozwell-check is running in this session; let it finish"},
        {.what = "held by an elevated one",
         .answer = {.made = false, .error = "error 5 (Access is denied.)", .waited = 0},
         .sentence = "another dozwell-check may be running: the checker's mutex Local\\dozwell-check could not be made "
                     "or opened (error 5 (Access is denied.)), as when one started with other rights"},
        {.what = "a wait that failed",
         .answer = {.made = true, .error = "", .waited = 0xFFFFFFFFu},
         .sentence = "waiting on the checker's mutex answered 0xffffffff"},
    };
    for (const auto& c : cases) {
        const std::string sentence = AnotherChecker(c.answer);
        // An exact comparison for the cases that may go on; in the others every sentence must also
        // tell the user to run the check again, whichever reason it gives.
        if (*c.sentence == '\0') {
            EXPECT_EQ(sentence, "") << c.what;
        } else {
            EXPECT_NE(sentence.find(c.sentence), std::string::npos) << c.what << ": " << sentence;
            EXPECT_NE(sentence.find("then run the check again"), std::string::npos) << c.what << ": " << sentence;
        }
    }
}

}  // namespace
