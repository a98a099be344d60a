// The verdicts of the checks whose controls only Windows can answer: each
// control, when the system fails it, turns the verdict into a SKIP, and a
// Dozwell that does not do its part fails only where the control passed.
#include "tools/check/Judge.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

constexpr Answer Ok = 0;
// A success code too, so the cases below expect it to count as found, just as Ok does.
constexpr Answer False = 1;  // S_FALSE, with the right rectangle
// Stands for an ordinary failed lookup. NotImplemented is kept apart, as it has a reason of its
// own.
constexpr Answer Failed = static_cast<Answer>(0x80004005);

// The answers of a system where the lookup can be relied on: a window without an icon is not
// found, and the checker's own probe icon is added and found. Most of the cases below change one
// of these answers.
const IconLookup Usable = {.taskbar = true, .getRect = true, .none = Failed, .probeAdded = true, .probe = Ok};

// The lookup is worth asking about Dozwell only if it tells a present icon from an absent one. It
// must fail for the window without an icon and succeed for the probe. When the probe was refused,
// that alone decides, even though .probe still says Ok.
TEST(JudgeTest, IconLookupNeedsTheCheckersOwnProbeIcon) {
    struct Case {
        const char* what;
        IconLookup lookup;
        // A part of the expected reason, not the full sentence, so its wording can change around
        // it.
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
        // Usable needs an exact comparison: searching for an empty string succeeds in any text, so
        // a wrongly given reason would slip through.
        if (*c.why == '\0') {
            EXPECT_EQ(why, "") << c.what;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
    }
}

// The second answer is a control: it is the lookup of an icon 2 that should not be there. If that
// is found as well, finding the first proves nothing and the verdict is a Skip. A missing icon is
// a Fail only where the lookup itself was usable.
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

// A missing icon shows that Dozwell removed it only if the shell keeps the icon of a process that
// has died. A probe process tests this beforehand: its icon must still be found after its death.
TEST(JudgeTest, IconGoneNeedsADeadProbesIconKept) {
    EXPECT_EQ(DeadIconsUnavailable({.failed = "", .after = Ok}), "");
    EXPECT_NE(DeadIconsUnavailable({.failed = "", .after = Failed}).find("drops the icon of a process"),
              std::string::npos);
    // A reason why the probe could not be run at all is passed on unchanged, and the answer beside
    // it is not considered.
    EXPECT_EQ(DeadIconsUnavailable({.failed = "no probe process", .after = Ok}), "no probe process");

    struct Case {
        const char* what;
        std::string unavailable;
        bool ended;
        Answer after;
        std::string dead;
        Kind kind;
    };
    // The order of precedence matters. No usable lookup gives a Skip first, then not having ended
    // or an icon still present gives a Fail. Only an icon that is gone depends on what the dead
    // probe showed, because an icon that stayed is a fault whether or not the shell tidies up by
    // itself.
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

// The verdict depends on a second try by the checker. If no screen saver started from the corner
// but the checker's own start ran, the system can do it and Dozwell fails. If that did not run
// either, nothing can be said. One already running beforehand also gives a Skip, even with a start
// time of 100.
TEST(JudgeTest, SaverStart) {
    struct Case {
        const char* what;
        SaverStart seen;
        Verdict verdict;
    };
    const Case cases[] = {
        {.what = "started after 3.2 s",
         .seen = {.quietBefore = true, .started = 3200},
         .verdict = {Kind::Pass, "after 3.2 s"}},
        {.what = "one ran before the corner",
         .seen = {.quietBefore = false, .started = 100},
         .verdict = {Kind::Skip, ""}},
        {.what = "none, while the checker's own start ran",
         .seen = {.quietBefore = true, .fallbackRan = 900},
         .verdict = {Kind::Fail, ""}},
        {.what = "none, nor the checker's own", .seen = {.quietBefore = true}, .verdict = {Kind::Skip, ""}},
        {.what = "none, and the checker could not start one",
         .seen = {.quietBefore = true, .fallbackFailed = "CreateProcess failed with error 2"},
         .verdict = {Kind::Skip, ""}},
    };
    for (const auto& c : cases) {
        const Verdict verdict = JudgeSaverStart(c.seen);
        EXPECT_EQ(verdict.kind, c.verdict.kind) << c.what << ": " << verdict.text;
        // The text is compared for a Pass only; the other rows leave theirs empty, and the failure
        // message above prints the real one.
        if (c.verdict.kind == Kind::Pass) {
            EXPECT_EQ(verdict.text, c.verdict.text) << c.what;
        }
    }
}

// An unknown answer is never turned into a pass or a fail: its reason becomes the text of the
// Skip.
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
    // The end of a request can be judged only if it was seen held before. With NotHeld both times
    // the final state looks right, yet the verdict is a Fail because the request never appeared.
    // Unknown on either side gives a Skip.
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
    // The good case has two controls beside Dozwell: a process that declares nothing and must not
    // come out as v2, and the checker itself, which declares v2 and must be seen to get it.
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
    // Copies the good answers and lets the case change only what it is about, so each row shows
    // its difference and cannot affect the others.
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
        // An empty .text matches any verdict text, so the rows without one check the kind only.
        EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.what << ": " << verdict.text;
    }
}

// RmNotAlone gives a reason, and an empty one means that the list holds exactly the process asked
// for, here id 7. One entry is not enough if it is another process, and neither is finding 7 among
// others, since an action on the whole list would reach those too.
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

}  // namespace
