// The checker's log against the list of verdicts a desktop is expected to
// give: a run that proves nothing (all SKIPs, stopped early, skipped for
// another reason) never matches.
#include "verdicts/ExpectedVerdicts.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

const std::string List =
    "# a runner\n"
    "start.icon PASS\n"
    "start.dpi-awareness SKIP no per-monitor awareness v2\n"
    "sleep-now.saver-starts PASS\n"
    "\n";

// The SKIP reason in the list is only a part of the one here: "no per-monitor awareness v2" is
// found inside the longer text. The first line has the checker's prefix but no counts, so it is no
// closing line.
const std::string Good =
    "dozwell-check: checking C:\\a\\Dozwell.exe; it takes about a minute\n"
    "PASS start.icon\n"
    "SKIP start.dpi-awareness: this system shows no per-monitor awareness v2: ...\n"
    "PASS sleep-now.saver-starts: after 1.2 s\n"
    "dozwell-check: 2 passed, 0 failed, 1 skipped\n";

// The log starts with a UTF-8 byte order mark and has CRLF line ends, and neither may leak into a
// name or a text. A verdict's text begins after the first colon, so a later colon stays in it, as
// in "why: this".
TEST(ExpectedVerdictsTest, ReadsTheLogAsTheCheckerWritesIt) {
    const Log log = ParseLog(
        "\xEF\xBB\xBF"
        "dozwell-check: something\r\nPASS a.b: after 1.2 s\r\nSKIP c.d: why: this\r\n"
        "dozwell-check: 1 passed, 0 failed, 1 skipped\r\n");
    // An ASSERT, since the lines after it index the vector and must not run on a shorter one.
    ASSERT_EQ(log.verdicts.size(), 2u);
    EXPECT_EQ(log.verdicts[0].name, "a.b");
    EXPECT_EQ(log.verdicts[0].kind, Kind::Pass);
    EXPECT_EQ(log.verdicts[0].text, "after 1.2 s");
    EXPECT_EQ(log.verdicts[1].text, "why: this");
    // The closing counts are optional, and the next line dereferences them.
    ASSERT_TRUE(log.closing);
    EXPECT_EQ(*log.closing, (Counts{.passed = 1, .failed = 0, .skipped = 1}));
}

TEST(ExpectedVerdictsTest, AsExpected) {
    EXPECT_EQ(CompareVerdicts(ParseExpected(List), ParseLog(Good)), std::vector<std::string>{});
    // With the line ends a Windows shell writes.
    std::string crlf;
    // Each \n becomes \r\n and other characters are copied as they are.
    for (char c : Good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(CompareVerdicts(ParseExpected(List), ParseLog(crlf)), std::vector<std::string>{});
}

TEST(ExpectedVerdictsTest, ARunThatProvesNothingFails) {
    struct Case {
        const char* what;
        // Rows that give no list of their own are held against List, so there the log alone causes
        // the difference.
        std::string list = List;
        std::string log;
        const char* difference;  // in one of the sentences
    };
    // Each row breaks one rule. In the first, list and log agree, yet a list with no PASS is
    // itself refused. In the row whose closing line does not add up, the line claims 3 passed and
    // 0 skipped over 2 PASS and 1 SKIP: the total of 3 is right, so the counts have to be compared
    // kind by kind.
    const Case cases[] = {
        {.what = "every check skipped, though the list says so too",
         .list = "start.icon SKIP\nstart.dpi-awareness SKIP\n",
         .log = "SKIP start.icon: no taskbar\nSKIP start.dpi-awareness: x\n"
                "dozwell-check: 0 passed, 0 failed, 2 skipped\n",
         .difference = "the expected list expects no check to pass"},
        {.what = "every check skipped",
         .log = "SKIP start.icon: no taskbar\nSKIP start.dpi-awareness: no per-monitor awareness v2\n"
                "SKIP sleep-now.saver-starts: no\ndozwell-check: 0 passed, 0 failed, 3 skipped\n",
         .difference = "no check passed"},
        {.what = "a PASS skipped",
         .log = "PASS start.icon\nSKIP start.dpi-awareness: no per-monitor awareness v2\n"
                "SKIP sleep-now.saver-starts: this desktop shows no running screen saver\n"
                "dozwell-check: 1 passed, 0 failed, 2 skipped\n",
         .difference = "sleep-now.saver-starts: expected PASS, got SKIP: this desktop"},
        {.what = "a FAIL",
         .log = "PASS start.icon\nSKIP start.dpi-awareness: no per-monitor awareness v2\n"
                "FAIL sleep-now.saver-starts: none\ndozwell-check: 1 passed, 1 failed, 1 skipped\n",
         .difference = "expected PASS, got FAIL: none"},
        {.what = "skipped for another reason",
         .log = "PASS start.icon\nSKIP start.dpi-awareness: the checker's control process showed no window\n"
                "PASS sleep-now.saver-starts\ndozwell-check: 2 passed, 0 failed, 1 skipped\n",
         .difference = "expected SKIP with \"no per-monitor awareness v2\""},
        {.what = "stopped before the end",
         .log = "PASS start.icon\ndozwell-check: Windows refused to start Dozwell.exe (error 4551)\n",
         .difference = "stopped before its end; its last line: dozwell-check: Windows refused"},
        {.what = "a check missing",
         .log = "PASS start.icon\nPASS sleep-now.saver-starts\ndozwell-check: 2 passed, 0 failed, 0 skipped\n",
         .difference = "start.dpi-awareness: no verdict in the log"},
        {.what = "a check given twice",
         .log = Good + "PASS start.icon\ndozwell-check: 3 passed, 0 failed, 1 skipped\n",
         .difference = "start.icon: 2 verdicts"},
        {.what = "a check the list does not know",
         .log = "PASS start.icon\nSKIP start.dpi-awareness: no per-monitor awareness v2\nPASS sleep-now.saver-starts\n"
                "PASS start.new\ndozwell-check: 3 passed, 0 failed, 1 skipped\n",
         .difference = "start.new: in the log"},
        {.what = "a closing line that does not add up",
         .log = "PASS start.icon\nSKIP start.dpi-awareness: no per-monitor awareness v2\nPASS sleep-now.saver-starts\n"
                "dozwell-check: 3 passed, 0 failed, 0 skipped\n",
         .difference = "does not count"},
        {.what = "an empty log", .log = "", .difference = "no closing line"},
        {.what = "a list that expects a FAIL",
         .list = List + "exit.exit-code FAIL\n",
         .log = Good,
         .difference = "line 6: exit.exit-code: a FAIL is never expected"},
        {.what = "a list with a check twice",
         .list = List + "start.icon PASS\n",
         .log = Good,
         .difference = "start.icon is listed twice"},
        {.what = "a list line of another form",
         .list = List + "start.hidden passes\n",
         .log = Good,
         .difference = "line 6: not \"name PASS\""},
    };
    for (const auto& c : cases) {
        // Faults of the list, such as a FAIL in it, come back in the same vector as differences in
        // the log.
        const auto differences = CompareVerdicts(ParseExpected(c.list), ParseLog(c.log));
        std::string all;
        // One broken rule can bring several sentences, so they are joined and the expected piece
        // may stand in any of them.
        for (const auto& d : differences) all += d + "\n";
        EXPECT_NE(all.find(c.difference), std::string::npos) << c.what << ":\n" << all;
    }
}

// A runner's observed verdicts, in the list's own form: held against the log
// they came from they match, so that committing them makes the next run
// pass; a FAIL is kept as a comment, since no list may expect one.
TEST(ExpectedVerdictsTest, TheObservedListMatchesItsLog) {
    // The PASS text here varies from run to run and is dropped from the list, while a SKIP keeps
    // its whole reason, inner colon included.
    const std::string log =
        "dozwell-check: checking C:\\a\\Dozwell.exe\r\n"
        "PASS start.icon\r\n"
        "SKIP start.dpi-awareness: this system shows no per-monitor awareness v2: the checker declared it\r\n"
        "PASS sleep-now.saver-starts: after 1.2 s, on the second tick; visit 1: ran 1.21 s after the rest\r\n"
        "SKIP exit.icon-gone: the shell drops the icon of a process that ended by itself\r\n"
        "dozwell-check: 2 passed, 0 failed, 2 skipped\r\n";
    // The heading has two lines, and each needs its own "# ", or the second would be read as a
    // verdict line.
    const std::string observed = ObservedList(ParseLog(log), "observed on windows-2025\nreview before committing");
    EXPECT_EQ(observed,
              "# observed on windows-2025\n"
              "# review before committing\n"
              "start.icon PASS\n"
              "start.dpi-awareness SKIP this system shows no per-monitor awareness v2: the checker declared it\n"
              "sleep-now.saver-starts PASS\n"
              "exit.icon-gone SKIP the shell drops the icon of a process that ended by itself\n");
    // The round trip: the list just written is parsed again and must give no difference from its
    // own log.
    EXPECT_EQ(CompareVerdicts(ParseExpected(observed), ParseLog(log)), std::vector<std::string>{});

    // This log has no closing line, as after a run that stopped early.
    const std::string failed =
        "PASS start.icon\nFAIL start.hidden: the window of class Dozwell is visible\nPASS exit.exit-code\n";
    // The FAIL and the note on the missing closing line, which quotes the log's last line, are
    // both written as comments, so that the parser passes over them.
    EXPECT_EQ(ObservedList(ParseLog(failed), "x"),
              "# x\nstart.icon PASS\n# start.hidden FAIL: the window of class Dozwell is visible\nexit.exit-code PASS\n"
              "# the log stops before its closing line: PASS exit.exit-code\n");
}

}  // namespace
