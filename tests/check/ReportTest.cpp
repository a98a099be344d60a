// A group's verdicts with a guard: the check during which Dozwell went by
// itself fails with that, whatever it saw; the checks after it say that
// they could not run; a group without one, or whose Dozwell runs, says what
// each check saw.
#include "verdicts/Report.h"

#include <gtest/gtest.h>

namespace {

std::string Lines(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

TEST(ReportTest, TheCheckDozwellWentDuringFailsAndTheRestCouldNotRun) {
    std::string gone;
    const std::string lines = Lines([&] {
        Group group("about", {"opens", "version", "once"});
        group.Guard([&] { return gone; });
        group.Pass("opens");
        gone = "Dozwell ended by itself, with exit code 0xC0000005 (an access violation),";
        group.Fail("version", "no text of the box reads \"Dozwell 1.3\"");
        gone.clear();  // asked once: what went stays gone
        group.Pass("once");
    });
    EXPECT_EQ(lines,
              "PASS about.opens\n"
              "FAIL about.version: Dozwell ended by itself, with exit code 0xC0000005 (an access violation), during "
              "this check; the check saw: no text of the box reads \"Dozwell 1.3\"\n"
              "SKIP about.once: could not run: Dozwell ended by itself, with exit code 0xC0000005 (an access "
              "violation), during about.version\n");
}

TEST(ReportTest, AGoneDozwellTurnsAPassToo) {
    const std::string lines = Lines([&] {
        Group group("menu", {"opens", "items"});
        group.Guard([] { return std::string("Dozwell ended by itself, with exit code 1,"); });
        group.Pass("opens");
    });
    EXPECT_EQ(lines,
              "FAIL menu.opens: Dozwell ended by itself, with exit code 1, during this check\n"
              "SKIP menu.items: could not run: Dozwell ended by itself, with exit code 1, during menu.opens\n");
}

TEST(ReportTest, WithoutAGuardOrWhileDozwellRunsEachCheckSaysWhatItSaw) {
    const std::string lines = Lines([&] {
        Group unguarded("exit", {"exit-code"});
        unguarded.Fail("exit-code", "exit code 1");
        Group guarded("hold", {"flag-off"});
        guarded.Guard([] { return std::string(); });
        guarded.Skip("flag-off", "the flag reads off before Dozwell starts");
    });
    EXPECT_EQ(lines,
              "FAIL exit.exit-code: exit code 1\n"
              "SKIP hold.flag-off: the flag reads off before Dozwell starts\n");
}

}  // namespace
