// A Dozwell gone by itself: its exit code in words, the crash dialogs told
// from other windows, and the sentence its check fails with.
#include "judges/Crash.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// Plain values go through the functions that explain a vanished Dozwell, with no process or window
// involved. IsCrashReporter judges a window by its program, NamesProgram by its texts, and
// GoneText joins a dialog and an exit code into one sentence, with the code worded as ExitCodeText
// gives it. Small codes stay decimal, and large ones turn to hex, with words where the code has a
// known meaning.
TEST(CrashTest, ExitCodesInWords) {
    const struct {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {259, "259"},
        {0xC0000005, "0xC0000005 (an access violation)"},
        {0xC00000FD, "0xC00000FD (a stack overflow)"},
        {0xC0000409, "0xC0000409 (a stack buffer overrun)"},
        {0x80000003, "0x80000003 (a breakpoint)"},
        {0xE06D7363, "0xE06D7363"},
    };
    // The code printed on a mismatch is decimal, so 0xC0000005 shows as 3221225477.
    for (const auto& c : cases) EXPECT_EQ(ExitCodeText(c.code), c.text) << c.code;
}

TEST(CrashTest, OnlyTheCrashReportersShowCrashes) {
    EXPECT_TRUE(IsCrashReporter("WerFault.exe"));
    EXPECT_TRUE(IsCrashReporter("werfault.exe"));
    EXPECT_TRUE(IsCrashReporter("WerFaultSecure.exe"));
    EXPECT_TRUE(IsCrashReporter("winedbg.exe"));
    EXPECT_FALSE(IsCrashReporter("explorer.exe"));
    EXPECT_FALSE(IsCrashReporter("Dozwell.exe"));
    // An empty program name counts as no reporter.
    EXPECT_FALSE(IsCrashReporter(""));
}

TEST(CrashTest, ADialogNamesDozwellNotTheChecker) {
    const struct {
        const char* what;
        std::vector<std::string> texts;
        bool names;
    } cases[] = {
        // As Wine's debugger words it (measured).
        {"Wine's", {"Program Error", "", "The program Dozwell.exe has encountered a serious problem and needs to close."}, true},
        {"by the description", {"Sleep corners program has stopped working"}, true},
        {"by the name alone", {"Dozwell"}, true},
        {"in another case", {"DOZWELL.EXE has stopped working"}, true},
        {"the checker's own", {"Program Error", "The program dozwell-check.exe has encountered a serious problem"}, false},
        {"another program", {"Program Error", "The program notepad.exe has encountered a serious problem"}, false},
        {"a longer name", {"Dozwells.exe has stopped working"}, false},
    };
    // The name matches without its extension and in any case, but only as a whole: neither the
    // hyphen in dozwell-check.exe nor the s in Dozwells.exe ends it.
    for (const auto& c : cases) EXPECT_EQ(NamesProgram(c.texts, "Dozwell.exe", "Sleep corners program"), c.names) << c.what;
}

TEST(CrashTest, TheSentenceNamesTheDialogAndTheExitCode) {
    // With neither a dialog nor an end there is nothing to tell, so the sentence is empty.
    EXPECT_EQ(GoneText({}), "");
    EXPECT_EQ(GoneText({.ended = true, .code = 0xC0000005}),
              "Dozwell ended by itself, with exit code 0xC0000005 (an access violation),");
    // The ended flag decides, not the code: an exit with 0 is still reported.
    EXPECT_EQ(GoneText({.ended = true, .code = 0}), "Dozwell ended by itself, with exit code 0,");
    EXPECT_EQ(GoneText({.dialog = "\"Program Error\", of winedbg.exe", .ended = true, .code = 0xC0000005}),
              "a crash dialog came up for Dozwell (\"Program Error\", of winedbg.exe); closed, Dozwell ended with exit "
              "code 0xC0000005 (an access violation)");
    // While the process still runs it has no exit code, so the sentence gives none.
    EXPECT_EQ(GoneText({.dialog = "\"Dozwell\", of WerFault.exe", .ended = false}),
              "a crash dialog came up for Dozwell (\"Dozwell\", of WerFault.exe); Dozwell still ran 5 s after it was "
              "closed");
}

}  // namespace
