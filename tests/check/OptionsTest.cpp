// The checker's command line: each mode, the options of a check run and
// what is refused, with the reason the usage text is shown for.
#include "run/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace check;

namespace {

// Each case names the fields its arguments set and leaves the others at their defaults.
TEST(OptionsTest, ReadsEachForm) {
    struct Case {
        std::vector<std::string> args;
        Options options;
    };
    const Case cases[] = {
        {{"Dozwell.exe"}, {.mode = Mode::Check, .exe = "Dozwell.exe"}},
        {{"--restart-shell", "--soak", "120", "C:\\x\\Dozwell.exe"},
         {.mode = Mode::Check, .restartShell = true, .soakSeconds = 120, .exe = "C:\\x\\Dozwell.exe"}},
        {{"--only", "sleep-now,no-saver", "--restart-shell", "D.exe"},
         {.mode = Mode::Check, .restartShell = true, .only = {"sleep-now", "no-saver"}, .exe = "D.exe"}},
        {{"--put-back"}, {.mode = Mode::PutBack}},
        {{"--watch", "144"}, {.mode = Mode::Watch, .watched = 144}},
        {{"--compare", "a.txt", "b.log"}, {.mode = Mode::Compare, .expected = "a.txt", .log = "b.log"}},
        {{"--observed", "b.log"}, {.mode = Mode::Observed, .log = "b.log"}},
        {{"--dpi-control"}, {.mode = Mode::DpiControl}},
        {{"--icon-probe"}, {.mode = Mode::IconProbe}},
        {{"--idle-probe"}, {.mode = Mode::IdleProbe}},
        {{"--busy-probe"}, {.mode = Mode::BusyProbe}},
        {{"--menu-probe", "checked"}, {.mode = Mode::MenuProbe, .checked = true}},
        {{"--menu-probe", "unchecked"}, {.mode = Mode::MenuProbe, .checked = false}},
        {{"--hold", "45", "D.exe"}, {.mode = Mode::Check, .holdSeconds = 45, .exe = "D.exe"}},
        {{"--hold", "30", "D.exe"}, {.mode = Mode::Check, .holdSeconds = 30, .exe = "D.exe"}},
    };
    // All the listed fields are compared for every case, so an option that also changed a field of
    // another mode would show up here. The error is printed with the mode because a form wrongly
    // refused comes back as Usage, with its reason there. The first argument names the case, so a
    // case without arguments cannot go in this table.
    for (const auto& c : cases) {
        const Options options = ParseOptions(c.args);
        const std::string what = c.args.front();
        EXPECT_EQ(options.mode, c.options.mode) << what << ": " << options.error;
        EXPECT_EQ(options.restartShell, c.options.restartShell) << what;
        EXPECT_EQ(options.soakSeconds, c.options.soakSeconds) << what;
        EXPECT_EQ(options.only, c.options.only) << what;
        EXPECT_EQ(options.exe, c.options.exe) << what;
        EXPECT_EQ(options.expected, c.options.expected) << what;
        EXPECT_EQ(options.log, c.options.log) << what;
        EXPECT_EQ(options.watched, c.options.watched) << what;
        EXPECT_EQ(options.holdSeconds, c.options.holdSeconds) << what;
        EXPECT_EQ(options.checked, c.options.checked) << what;
    }
}

// A refusal is the Usage mode with a reason. The limits are tried from both sides: a hold of 29 is
// refused here while 30 is read above. A number must be one to its end, so "12x" is refused. A
// mode that stands alone, such as --put-back, is refused as unknown once an exe follows it.
TEST(OptionsTest, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> args;
        // A part of the reason, looked for inside it. For "--soak D.exe" it must say that the
        // value is missing, not that D.exe is a bad number.
        const char* error;  // in it
    };
    const Case cases[] = {
        {{}, ""},
        {{"--soak", "two", "D.exe"}, "--soak takes a number of seconds, not \"two\""},
        {{"--soak", "0", "D.exe"}, "not \"0\""},
        {{"--soak", "D.exe"}, "--soak takes a value, before Dozwell.exe"},
        {{"--hold", "29", "D.exe"}, "--hold takes a number of seconds, 30 or more, not \"29\""},
        {{"--hold", "D.exe"}, "--hold takes a value, before Dozwell.exe"},
        {{"--menu-probe"}, ""},
        {{"--menu-probe", "half"}, "unknown option --menu-probe"},
        {{"--only", "sleep-now,corners", "D.exe"}, "--only takes parts of the run"},
        {{"--only", "", "D.exe"}, "--only takes parts of the run"},
        {{"--fast", "D.exe"}, "unknown option --fast"},
        {{"A.exe", "B.exe"}, "one Dozwell.exe"},
        {{"--restart-shell"}, ""},
        {{"--compare", "a.txt"}, "--compare takes EXPECTED.txt and LOG.txt"},
        {{"--observed"}, "--observed takes LOG.txt"},
        {{"--put-back", "D.exe"}, "unknown option --put-back"},
        {{"--watch"}, "--watch is the checker's own"},
        {{"--watch", "0"}, "--watch is the checker's own"},
        {{"--watch", "12x"}, "--watch is the checker's own"},
        {{"--watch", "12", "D.exe"}, "--watch is the checker's own"},
    };
    for (const auto& c : cases) {
        const Options options = ParseOptions(c.args);
        EXPECT_EQ(options.mode, Mode::Usage) << (c.args.empty() ? "(none)" : c.args.front());
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// Holds the default to a number written out. The cases above that name no hold compare with the
// default of Options itself and would follow a change to it. 30 is also the least that --hold
// takes.
TEST(OptionsTest, TheHoldIsHalfAMinuteUnlessAskedLonger) {
    EXPECT_EQ(ParseOptions({"D.exe"}).holdSeconds, 30u);
}

// Without --only every part runs; with it, the named ones and no others.
TEST(OptionsTest, OnlyRunsTheNamedParts) {
    const Options all = ParseOptions({"D.exe"});
    const Options some = ParseOptions({"--only", "sleep-never,soak", "D.exe"});
    // Goes through Parts itself, so a part added there is tested too: it must run by default and
    // stay out when two others are named. The names are made strings first because == on two char
    // pointers compares addresses, not text.
    for (const char* part : Parts) {
        EXPECT_TRUE(Runs(all, part)) << part;
        EXPECT_EQ(Runs(some, part), std::string(part) == "sleep-never" || std::string(part) == "soak") << part;
    }
}

}  // namespace
