// The notice after a start of the screen saver when Windows has none chosen:
// what counts as chosen, once per run, what Yes opens, and that the program
// goes on around the open box.
#include "ProgramRun.h"
#include "dialogs/SaverNotice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ProgramRun;

namespace {

// Compared in full, line break included, so a change to the program's wording has to be repeated
// here.
const std::string NoticeText =
    "Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.\n"
    "Open the Screen Saver Settings now?";

class SaverNoticeTest : public ProgramFixture {};

// The cursor rests in the Sleep Now corner from 1.5 s: the tick at 3 s starts the screen saver.
void SleepNowVisit(DWORD when) {
    // The point (0, 0) is the top left corner, which the reset state has as the Sleep Now corner.
    // The ticks fall on whole seconds, and the second one of a visit starts the saver: with 5500
    // those are 6 s and 7 s.
    Sim::At(when, [] { Sim::MoveCursor(0, 0); });
    // Leaves half a second after the starting tick and before the next one. Being away from the
    // corner lets a later visit start the saver again.
    Sim::At(when + 2000, [] { Sim::MoveCursor(320, 240); });
}

// ---- What counts as a screen saver chosen -------------------------------------------------------

struct Choice {
    const char* name;
    // Runs after the fixture's reset and before WinMain: it writes registry values at once, or
    // schedules a failure for a later moment.
    std::function<void()> seed;
    bool notice;
};

// Without this GoogleTest would describe a failing case by the bytes of the struct.
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

// A missing value, an empty one and one without data all count as none chosen. A policy with a
// path is enough by itself, while an empty policy leaves the decision to the user's own key. A
// failed read gives no notice.
const Choice Choices[] = {
    {.name = "NothingSet", .seed = [] {}, .notice = true},
    {.name = "DesktopKeyWithoutTheValue",
     .seed = [] { Sim::SeedValue(DesktopKey, "Wallpaper", REG_SZ, Text("")); },
     .notice = true},
    {.name = "EmptyValue",
     .seed = [] { Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, Text("")); },
     .notice = true},
    {.name = "ValueWithoutData",
     .seed = [] { Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, {}); },
     .notice = true},
    {.name = "Chosen", .seed = [] { ChooseScreenSaver(); }, .notice = false},
    {.name = "LongPath",
     .seed = [] { Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, Text("C:\\" + std::string(400, 'x') + ".scr")); },
     .notice = false},
    {.name = "SetByPolicy",
     .seed =
         [] { Sim::SeedValue(DesktopPolicyKey, "SCRNSAVE.EXE", REG_SZ, Text("C:\\Windows\\system32\\scrnsave.scr")); },
     .notice = false},
    {.name = "EmptyPolicyAndNothingChosen",
     .seed = [] { Sim::SeedValue(DesktopPolicyKey, "SCRNSAVE.EXE", REG_SZ, Text("")); },
     .notice = true},
    {.name = "EmptyPolicyButChosen",
     .seed =
         [] {
             Sim::SeedValue(DesktopPolicyKey, "SCRNSAVE.EXE", REG_SZ, Text(""));
             ChooseScreenSaver();
         },
     .notice = false},
    // Not knowing is no reason to tell the user there is none.
    {.name = "PolicyKeyUnreadable",
     .seed = [] { Sim::At(2900, [] { Sim::FailRegistryCall("RegOpenKeyExA", 1, ERROR_ACCESS_DENIED); }); },
     .notice = false},
    {.name = "DesktopKeyUnreadable",
     .seed = [] { Sim::At(2900, [] { Sim::FailRegistryCall("RegOpenKeyExA", 2, ERROR_ACCESS_DENIED); }); },
     .notice = false},
    {.name = "ValueUnreadable",
     .seed =
         [] {
             // An unrelated value makes the key exist, so that opening it succeeds and the failure
             // hits the query for the saver.
             Sim::SeedValue(DesktopKey, "Wallpaper", REG_SZ, Text(""));
             // Armed at 2.9 s, just before the tick at 3 s, so that registry calls made at
             // start-up don't use up the failure. The number picks the call: for RegOpenKeyExA, 1
             // is the policy key and 2 the user's key.
             Sim::At(2900, [] { Sim::FailRegistryCall("RegQueryValueExA", 1, ERROR_ACCESS_DENIED); });
         },
     .notice = false},
};

class SaverChoiceTest : public SaverNoticeTest, public testing::WithParamInterface<Choice> {};

TEST_P(SaverChoiceTest, NoticeOnlyWhenNoneIsChosenForCertain) {
    GetParam().seed();
    // A held box stays open until a test answers it, so the one from 3 s is still there at 3.1 s.
    Sim::HoldMessageBoxes(true);
    SleepNowVisit(1500);
    Sim::At(3100, [] {
        // The same script serves the cases without a notice, where there is no box to answer.
        if (Sim::OpenMessageBoxes() == 1) Sim::AnswerMessageBox(IDNO);
    });
    CloseProgram(5000);
    EXPECT_EQ(RunProgram(), 0);
    // The saver is started in each case; what is chosen in Windows decides only about the notice.
    EXPECT_EQ(Sim::SaverStarts(), 1);
    // Holds for the cases with failed calls as well: a key opened before the failure must still be
    // closed.
    EXPECT_EQ(Sim::OpenKeyHandles(), 0);
    if (!GetParam().notice) {
        EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
        return;
    }
    const std::vector<Sim::MessageBoxRecord> boxes = Sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const Sim::MessageBoxRecord& box = boxes[0];
    EXPECT_EQ(Sim::Label(box.owner), "Dozwell");
    EXPECT_EQ(box.caption, "Dozwell");
    EXPECT_EQ(box.text, NoticeText);
    // Opened by a program in the background: in front, or it may open unseen.
    EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND));
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_THAT(Sim::ShellRuns(), IsEmpty());
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Registry, SaverChoiceTest, testing::ValuesIn(Choices),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Once per run, and what the answer does -------------------------------------------------------

TEST_F(SaverNoticeTest, ShownOnceForEveryStartOfTheRun) {
    StoreSettings({TopLeft, BottomRight, 3, 1});  // a start at start-up too
    SleepNowVisit(1500);
    SleepNowVisit(5500);
    CloseProgram(9000);
    EXPECT_EQ(RunProgram(), 0);
    // One start at start-up, one at 3 s and one at 7 s, yet only the first brings a box.
    EXPECT_EQ(Sim::SaverStarts(), 3);
    EXPECT_EQ(Sim::MessageBoxes().size(), 1u);
}

TEST_F(SaverNoticeTest, YesOpensTheScreenSaverSettingsByTheSystemsOwnControlPanel) {
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        // The second pass needs a fresh desktop and a cleared SaverNoticeGiven; otherwise the
        // notice would count as given and the shell runs of the first pass would still be listed.
        SetUp();
        Sim::HoldMessageBoxes(true);
        SleepNowVisit(1500);
        Sim::At(3500, [answer] { Sim::AnswerMessageBox(answer); });
        CloseProgram(4500);
        EXPECT_EQ(RunProgram(), 0);
        if (answer == IDNO) {
            EXPECT_THAT(Sim::ShellRuns(), IsEmpty());
            continue;
        }
        ASSERT_EQ(Sim::ShellRuns().size(), 1u);
        EXPECT_EQ(Sim::ShellRuns()[0].file, "C:\\windows\\system32\\control.exe");
        EXPECT_EQ(Sim::ShellRuns()[0].parameters, "desk.cpl,,@screensaver");
        // The record above shows only file and parameters; the log also shows the owner window,
        // the verb and the show mode.
        EXPECT_THAT(Sim::CallsNamed({"ShellExecuteA"}),
                    ElementsAre("ShellExecuteA(Dozwell, \"open\", \"C:\\windows\\system32\\control.exe\", "
                                "\"desk.cpl,,@screensaver\", NULL, 1)"));
    }
}

TEST_F(SaverNoticeTest, AtStartUpTheNoticeComesOnceTheLoopRuns) {
    StoreSettings({TopLeft, BottomRight, 3, 1});
    // The cursor never visits a corner in this run, so the one box can come only from the start at
    // start-up.
    CloseProgram(2000);
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_EQ(Sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(Sim::Label(Sim::MessageBoxes()[0].owner), "Dozwell");
    std::vector<std::string> order =
        Sim::CallsNamed({"DefWindowProcA", "InitCommonControls", "GetMessageA", "MessageBoxA"});
    // Only the beginning matters, as the loop goes on calling GetMessageA. Should there be fewer
    // than four calls, resize adds empty strings and the comparison fails cleanly.
    order.resize(4);
    // The saver starts before the common controls are set up, but the box waits for the first
    // GetMessageA.
    EXPECT_THAT(order, ElementsAre("DefWindowProcA(Dozwell, WM_SYSCOMMAND, SC_SCREENSAVE, 0)", "InitCommonControls()",
                                   "GetMessageA(NULL, 0, 0)", testing::StartsWith("MessageBoxA(Dozwell, ")));
}

// ---- While the box is open ------------------------------------------------------------------------

TEST_F(SaverNoticeTest, TheStartTickKeepsItsResultAndTheBoxComesAfterIt) {
    Sim::HoldMessageBoxes(true);
    Sim::At(1500, [] { Sim::MoveCursor(0, 0); });
    Sim::At(2500, [] {
        Sim::SetDefWindowProcResult(42);
        // The tick must hand back what DefWindowProcA returned for the saver start; 42 is merely a
        // value that can't come about by chance. When SendMessageA returns, no box may be open
        // yet: it comes later, from the loop.
        EXPECT_EQ(SendMessageA(MainWindow(), WM_TIMER, WatchTimer, 0), 42);  // the visit's second tick
        Sim::SetDefWindowProcResult(0);
        EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
    });
    Sim::At(2600, [] { EXPECT_EQ(Sim::OpenMessageBoxes(), 1); });
    Sim::At(2700, [] { Sim::AnswerMessageBox(IDNO); });
    CloseProgram(3000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Sim::SaverStarts(), 1);
}

TEST_F(SaverNoticeTest, TicksGoOnWhileItIsOpenAndNoSecondBoxOpens) {
    Sim::HoldMessageBoxes(true);
    SleepNowVisit(1500);  // notice at 3 s
    // The opposite corner of the 640 by 480 screen, bottom right, reached half a second before the
    // tick at 5 s.
    Sim::At(4500, [] { Sim::MoveCursor(639, 479); });
    Sim::At(5100, [] { EXPECT_FALSE(Sim::SaverFlag()); });  // the Sleep Never corner works around the box
    SleepNowVisit(5500);                                    // a second start at 7 s
    Sim::At(7500, [] {
        // The second start at 7 s has passed while the first box was still open, and no other box
        // has joined it.
        EXPECT_EQ(Sim::OpenMessageBoxes(), 1);
        Sim::AnswerMessageBox(IDNO);
    });
    CloseProgram(8000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Sim::SaverStarts(), 2);
    EXPECT_EQ(Sim::MessageBoxes().size(), 1u);
    // The flag switched off in the Sleep Never corner has to be on again by the end of the run.
    EXPECT_TRUE(Sim::SaverFlag());
}

TEST_F(SaverNoticeTest, TheProgramEndsWithTheBoxOpen) {
    for (const bool byExit : {true, false}) {
        SCOPED_TRACE(byExit ? "Exit" : "WM_CLOSE");
        // Each way of ending gets its own fresh state, or the second pass would open no box at
        // all.
        SetUp();
        Sim::HoldMessageBoxes(true);
        SleepNowVisit(1500);
        if (byExit)
            MenuCommand(3500, CmdExit);
        else
            CloseProgram(3500);
        // Nobody answers the box. WinMain can return only if the end of the program also gets
        // through the box's own message loop.
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_FALSE(Sim::TimedOut());
        EXPECT_EQ(Sim::OpenMessageBoxes(), 0);
        // A box closed by the end of the program must not be taken for a Yes.
        EXPECT_THAT(Sim::ShellRuns(), IsEmpty());
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

}  // namespace
