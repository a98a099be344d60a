// The icon is the user's only way to the menu, so it is kept in the tray
// whatever the shell does after the start: a restarted taskbar that is busy
// for a while after its notice, one whose notice never reaches Dozwell, with
// watching on or off, a visit's icon refused under "-noshow", a notice sent
// while a tray call waits, and a session that ends while a tray call waits.
// No deadline and no box here: that is only for the sign-in's taskbar that
// never comes (LateTaskbarTest).
#include "ProgramRun.h"
#include "TrayCalls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing::IsEmpty;
using namespace ProgramRun;

namespace {

constexpr DWORD ThreeMinutes = 3 * 60 * 1000;  // well past the sign-in's two
const POINT Middle = {320, 240}, InSleepNow = {0, 0}, InSleepNever = {639, 479};

class KeptIconTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ChooseScreenSaver();
        TrayCalls::CountIcons();
    }
};

// ---- The shell loses the icon after the start -------------------------------------------------------

// At 10.5 s the shell loses the icon, and refuses every tray call until 14.5 s.
struct Loss {
    const char* name;
    const char* commandLine;
    POINT cursor;                       // where it rests from 500 ms on
    std::function<void()> before = {};  // at 5 s, before the loss
    bool notice = false;                // the shell announces itself at the loss
    bool secondNotice = false;          // and again at 14.5 s, when it takes calls
    DWORD leaveAt = 0;                  // the cursor goes to the middle then; 0: it stays
    std::string trayCalls;              // from the loss to 16.5 s
    DWORD backAt;                       // the icon is in the tray a moment after this
    int picture;
    const char* tip;
    bool held = false;  // the Sleep Never corner's hold stays through it all
};

void PrintTo(const Loss& row, std::ostream* out) { *out << row.name; }

const Loss Losses[] = {
    {.name = "restart announced while busy, resting",
     .commandLine = "Dozwell.exe",
     .cursor = Middle,
     .notice = true,
     // The notice asks with an add and a modify; so does each tick while the
     // shell refuses; the first tick after takes the add, the next modifies.
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY",
     .backAt = 15000,
     .picture = ActiveIcon,
     .tip = "Dozwell Active"},
    {.name = "restart announced while busy, announced again when ready, resting",
     .commandLine = "Dozwell.exe",
     .cursor = Middle,
     .notice = true,
     .secondNotice = true,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY MODIFY",
     .backAt = 14500,
     .picture = ActiveIcon,
     .tip = "Dozwell Active"},
    {.name = "restart announced while busy, resting in the Sleep Now corner",
     .commandLine = "Dozwell.exe",
     .cursor = InSleepNow,
     .notice = true,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD",
     .backAt = 15000,
     .picture = NowIcon,
     .tip = "Dozwell Active"},
    {.name = "restart announced while busy, resting in the Sleep Never corner",
     .commandLine = "Dozwell.exe",
     .cursor = InSleepNever,
     .notice = true,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD",
     .backAt = 15000,
     .picture = NeverIcon,
     .tip = "Dozwell Active",
     .held = true},
    {.name = "restart announced while busy, announced again, in the Sleep Never corner",
     .commandLine = "Dozwell.exe",
     .cursor = InSleepNever,
     .notice = true,
     .secondNotice = true,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD",
     .backAt = 14500,
     .picture = NeverIcon,
     .tip = "Dozwell Active",
     .held = true},
    {.name = "-noshow, restart announced while busy during a Sleep Never visit",
     .commandLine = "Dozwell.exe -noshow",
     .cursor = InSleepNever,
     .notice = true,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD",
     .backAt = 15000,
     .picture = NeverIcon,
     .tip = "Dozwell Active",
     .held = true},
    {.name = "lost without a notice, resting",
     .commandLine = "Dozwell.exe",
     .cursor = Middle,
     // The first refused modify makes it owed, and an add follows at once.
     .trayCalls = "MODIFY ADD ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY",
     .backAt = 15000,
     .picture = ActiveIcon,
     .tip = "Dozwell Active"},
    {.name = "lost without a notice during a Sleep Never visit, found when the cursor leaves",
     .commandLine = "Dozwell.exe",
     .cursor = InSleepNever,
     .leaveAt = 15500,
     // Nothing is asked of the shell during the visit; the first tick outside
     // finds the icon gone and adds it.
     .trayCalls = "MODIFY ADD",
     .backAt = 16000,
     .picture = ActiveIcon,
     .tip = "Dozwell Active"},
};

class IconLossTest : public KeptIconTest, public testing::WithParamInterface<Loss> {};

TEST_P(IconLossTest, TheIconComesBackAsItStandsOnceTheShellTakesIt) {
    const Loss& row = GetParam();
    Sim::At(500, [&] { Sim::MoveCursor(row.cursor.x, row.cursor.y); });
    if (row.before) row.before();
    Sim::At(10500, [&] {
        if (row.notice)
            Sim::RestartShell();
        else
            Sim::LoseIcons();
        Sim::RefuseShell(true);
    });
    Sim::At(14500, [&] {
        Sim::RefuseShell(false);
        if (row.secondNotice) Sim::RestartShell();
    });
    if (row.leaveAt != 0) Sim::At(row.leaveAt, [] { Sim::MoveCursor(Middle.x, Middle.y); });
    std::vector<std::string> calls;
    RecordCalls(10500, 16500, calls);
    std::vector<Sim::TrayEntry> justBefore = {{}}, after;
    Sim::At(row.backAt - 1, [&] { justBefore = Sim::TrayIcons(); });
    Sim::At(row.backAt + 1, [&] { after = Sim::TrayIcons(); });
    bool held = false;
    Sim::At(row.backAt + 1, [&] { held = !Sim::SaverFlag() && Sim::DisplayKeptOn(); });
    bool runningLate = false;
    Sim::At(ThreeMinutes, [&] { runningLate = Sim::IsWindow(MainWindow()); });
    CloseProgram(ThreeMinutes + 500);

    EXPECT_EQ(RunProgram(row.commandLine), 0);
    EXPECT_EQ(TrayCalls::Kinds(calls), row.trayCalls);
    EXPECT_THAT(justBefore, IsEmpty());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].icon, row.picture);
    EXPECT_EQ(after[0].tip, row.tip);
    EXPECT_EQ(TrayCalls::MostIcons, 1);
    EXPECT_EQ(held, row.held);
    EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
    EXPECT_TRUE(runningLate);
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shells, IconLossTest, testing::ValuesIn(Losses),
                         [](const testing::TestParamInfo<Loss>& info) { return "Row" + std::to_string(info.index); });

// ---- The same with watching switched off --------------------------------------------------------

// The ticks watch no corner, but keep the icon: without it the user could
// neither switch watching on again nor exit. Watching goes off at 4.6 s in
// the Sleep Never corner's hold, the cursor moves into the Sleep Now corner
// at 6.5 s, and at 10.5 s the shell does what the row says.
struct OffLoss {
    const char* name;
    std::function<void()> shell;        // at 10.5 s
    std::function<void()> before = {};  // scheduled before the run
    DWORD takesCallsAt = 0;             // the shell refuses every call until then; 0: it takes them
    std::string trayCalls;              // from 10.5 s to 16.5 s
    DWORD backAt;                       // the icon is in the tray a moment after this
};

void PrintTo(const OffLoss& row, std::ostream* out) { *out << row.name; }

const OffLoss OffLosses[] = {
    {.name = "restart announced",
     .shell = [] { Sim::RestartShell(); },
     // The notice's add is taken; then each tick's modify.
     .trayCalls = "ADD MODIFY MODIFY MODIFY MODIFY MODIFY MODIFY",
     .backAt = 10500},
    {.name = "restart announced while busy",
     .shell = [] { Sim::RestartShell(); },
     .takesCallsAt = 14500,
     .trayCalls = "ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY",
     .backAt = 15000},
    {.name = "lost without a notice",
     .shell = [] { Sim::LoseIcons(); },
     // The tick's modify is refused, and its add puts the icon back.
     .trayCalls = "MODIFY ADD MODIFY MODIFY MODIFY MODIFY MODIFY",
     .backAt = 11000},
    {.name = "lost without a notice while busy",
     .shell = [] { Sim::LoseIcons(); },
     .takesCallsAt = 14500,
     .trayCalls = "MODIFY ADD ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY",
     .backAt = 15000},
    {.name = "lost without a notice while the About box is open",
     .shell = [] { Sim::LoseIcons(); },
     .before = [] { MenuCommand(9500, CmdAbout); },
     .trayCalls = "MODIFY ADD MODIFY MODIFY MODIFY MODIFY MODIFY",
     .backAt = 11000},
};

class WatchingOffTest : public KeptIconTest, public testing::WithParamInterface<OffLoss> {};

TEST_P(WatchingOffTest, TheIconComesBackWithTheQuestionMarkAndTheCornersStayFrozen) {
    const OffLoss& row = GetParam();
    Sim::At(500, [] { Sim::MoveCursor(InSleepNever.x, InSleepNever.y); });
    MenuCommand(4500, CmdActive);
    Sim::At(6500, [] { Sim::MoveCursor(InSleepNow.x, InSleepNow.y); });
    if (row.before) row.before();
    Sim::At(10500, [&] {
        row.shell();
        if (row.takesCallsAt != 0) Sim::RefuseShell(true);
    });
    if (row.takesCallsAt != 0) Sim::At(row.takesCallsAt, [] { Sim::RefuseShell(false); });
    std::vector<std::string> calls, whileOff;
    RecordCalls(10500, 16500, calls);
    RecordCalls(5000, 17000, whileOff);
    std::vector<Sim::TrayEntry> justBefore = {{}}, after;
    std::vector<HWND> dialogs;
    Sim::At(row.backAt - 1, [&] { justBefore = Sim::TrayIcons(); });
    Sim::At(row.backAt + 1, [&] {
        after = Sim::TrayIcons();
        dialogs = Sim::OpenDialogs();
    });
    std::vector<std::int32_t> frozen;
    Sim::At(17000, [&] { frozen = {Active, DwellTicks, SaverLaunched, SaverSuppressed, DisplayRequested}; });
    bool flagOff = false;
    Sim::At(17000, [&] { flagOff = !Sim::SaverFlag(); });
    CloseProgram(17500);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(TrayCalls::Kinds(calls), row.trayCalls);
    // A notice that the program hears at once brings it back at the same moment.
    if (row.backAt > 10500) {
        EXPECT_THAT(justBefore, IsEmpty());
    }
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].icon, InactiveIcon);
    EXPECT_EQ(after[0].tip, "Dozwell Inactive");
    EXPECT_EQ(dialogs.size(), row.before ? 1u : 0u);
    EXPECT_EQ(TrayCalls::MostIcons, 1);
    // Frozen: the hold as watching left it, no visit of the Sleep Now
    // corner, and nothing asked of the system but the tray (the menu asks
    // where the cursor is, the ticks do not).
    EXPECT_EQ(frozen, (std::vector<std::int32_t>{0, 0, 0, 1, 0}));
    EXPECT_TRUE(flagOff);
    EXPECT_EQ(Sim::SaverStarts(), 0);
    EXPECT_THAT(Named(whileOff, {"GetSystemMetrics", "SystemParametersInfoA", "SetThreadExecutionState"}), IsEmpty());
    EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shells, WatchingOffTest, testing::ValuesIn(OffLosses),
                         [](const testing::TestParamInfo<OffLoss>& info) { return "Row" + std::to_string(info.index); });

// ---- A notice sent while a tray call waits ----------------------------------------------------------

// A restarted taskbar may send its notice rather than post it, and Windows
// hands it to the program inside the call that waits for the busy shell. What
// the notice does there is later than the waiting call's answer, and stands:
// the call it overtook is not followed up, and nothing it would have set is
// written over what the notice left.
struct Nested {
    const char* name;
    std::function<void()> shell;  // scheduled before the run: makes a call wait, and sends the notice inside it
    DWORD from, to;               // the calls recorded
    std::string trayCalls;
    int picture;       // of the icon in the tray at `to`; 0: none
    const char* tip = "Dozwell Active";
};

void PrintTo(const Nested& row, std::ostream* out) { *out << row.name; }

// The shell keeps each refused call waiting 4 s; at `when` it takes calls
// again and sends its notice, inside the call that waits.
void BusyUntilItSends(DWORD when) {
    Sim::RefuseShell(true);
    Sim::SlowShell(4000);
    Sim::SendAt(when, [] {
        Sim::RefuseShell(false);
        Sim::SlowShell(0);
        Sim::RestartShell(true);
    });
}

const Nested Nests[] = {
    {.name = "at the start, inside the first add",
     .shell = [] { BusyUntilItSends(2000); },
     .from = 0,
     .to = 6500,
     // The notice's add is taken; the first add it overtook is not followed
     // up, and the icon is not owed: the ticks from 5 s only modify.
     .trayCalls = "ADD ADD MODIFY MODIFY",
     .picture = ActiveIcon},
    {.name = "in a tick, inside a modify",
     .shell =
         [] {
             Sim::At(10500, [] {
                 Sim::LoseIcons();
                 BusyUntilItSends(12000);
             });
         },
     .from = 10500,
     .to = 16500,
     // The tick at 11 s waits until 15 s; the ticks then only modify.
     .trayCalls = "MODIFY ADD MODIFY MODIFY",
     .picture = ActiveIcon},
    {.name = "in a tick, inside the add of an owed icon",
     .shell =
         [] {
             Sim::At(10500, [] {
                 Sim::LoseIcons();
                 Sim::RefuseShell(true);
             });
             Sim::At(11500, [] { BusyUntilItSends(13000); });
         },
     .from = 10500,
     .to = 16500,
     // The tick at 11 s finds the icon lost; the one at 12 s asks with an
     // add, and the notice's add overtakes it: no modify follows.
     .trayCalls = "MODIFY ADD ADD ADD MODIFY",
     .picture = ActiveIcon},
    {.name = "in the Active command, inside its modify",
     .shell =
         [] {
             Sim::At(10400, [] {
                 Sim::LoseIcons();
                 BusyUntilItSends(11500);
             });
             MenuCommand(10500, CmdActive);
         },
     .from = 10500,
     .to = 16500,
     // The command's modify waits until 14.6 s; the ticks then modify as at rest.
     .trayCalls = "MODIFY ADD MODIFY MODIFY",
     .picture = InactiveIcon,
     .tip = "Dozwell Inactive"},
    {.name = "in Exit, inside its delete",
     .shell =
         [] {
             Sim::At(10400, [] { BusyUntilItSends(11500); });
             MenuCommand(10500, CmdExit);
         },
     .from = 10500,
     .to = 20000,
     // On its way out the program puts no icon back; the loop's end asks for
     // the refused delete again.
     .trayCalls = "DELETE DELETE",
     .picture = 0},
};

class NestedNoticeTest : public KeptIconTest, public testing::WithParamInterface<Nested> {};

TEST_P(NestedNoticeTest, WhatTheNoticeDidStands) {
    const Nested& row = GetParam();
    row.shell();
    // From 0: the start's calls come before any scheduled action runs. A
    // program that ends before `to` has all its calls recorded.
    const auto log = CallsFrom(row.from);
    std::optional<std::vector<std::string>> calls;
    std::vector<Sim::TrayEntry> atTheEnd;
    bool owed = true, shown = false;
    Sim::At(row.to, [&] {
        calls = row.from == 0 ? Sim::Calls() : log();
        atTheEnd = Sim::TrayIcons();
        owed = TrayIconOwed;
        shown = TrayIconShown;
    });
    CloseProgram(ThreeMinutes);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(TrayCalls::Kinds(calls.value_or(log())), row.trayCalls);
    EXPECT_EQ(TrayCalls::MostIcons, 1);
    if (row.picture == 0) {
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
        return;
    }
    ASSERT_EQ(atTheEnd.size(), 1u);
    EXPECT_EQ(atTheEnd[0].icon, row.picture);
    EXPECT_EQ(atTheEnd[0].tip, row.tip);
    EXPECT_FALSE(owed);
    EXPECT_TRUE(shown);
    // Nothing left the sign-in's taskbar awaited: no box at two minutes.
    EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shells, NestedNoticeTest, testing::ValuesIn(Nests),
                         [](const testing::TestParamInfo<Nested>& info) { return "Row" + std::to_string(info.index); });

// ---- A "-noshow" visit whose icon is refused ---------------------------------------------------------

TEST_F(KeptIconTest, AHiddenVisitsRefusedIconComesLaterInTheVisitAndGoesWithIt) {
    Sim::At(500, [] {
        Sim::RefuseShell(true);
        Sim::MoveCursor(InSleepNever.x, InSleepNever.y);
    });
    Sim::At(3500, [] { Sim::RefuseShell(false); });
    std::vector<Sim::TrayEntry> duringTheVisit, afterIt = {{}};
    Sim::At(4001, [&] { duringTheVisit = Sim::TrayIcons(); });
    Sim::At(5500, [] { Sim::MoveCursor(Middle.x, Middle.y); });
    Sim::At(6001, [&] { afterIt = Sim::TrayIcons(); });
    std::vector<std::string> calls;
    RecordCalls(0, 6500, calls);
    CloseProgram(6500);

    EXPECT_EQ(RunProgram("Dozwell.exe -noshow"), 0);
    // Refused at the visit's first tick, asked again on each of its later
    // ticks until taken at 4 s; deleted on the first tick outside.
    EXPECT_EQ(TrayCalls::Kinds(calls), "ADD MODIFY ADD MODIFY ADD MODIFY ADD DELETE");
    ASSERT_EQ(duringTheVisit.size(), 1u);
    EXPECT_EQ(duringTheVisit[0].icon, NeverIcon);
    EXPECT_EQ(duringTheVisit[0].tip, "Dozwell Active");
    EXPECT_THAT(afterIt, IsEmpty());
    EXPECT_EQ(TrayCalls::MostIcons, 1);
}

// ---- The session ends while a tray call waits ----------------------------------------------------------

// A busy shell keeps each refused call waiting 4 s, and Windows hands the
// session's end to the program meanwhile. Once everything was given back,
// the call that was waiting is followed by nothing but the end's deletes: no
// second tray call, no hold taken again.
TEST_F(KeptIconTest, ASessionEndWhileATrayCallWaitsEndsTheTickThere) {
    struct Wait {
        const char* name;
        std::function<void()> shell;  // makes a call wait at 5 s
    };
    const Wait waits[] = {
        // The visit's first tick takes the hold, then asks for the awaited icon.
        {.name = "the sign-in's taskbar awaited",
         .shell =
             [] {
                 Sim::RefuseShell(true);
                 Sim::SlowShell(4000);
             }},
        // The restart's notice asks for the icon while the visit holds.
        {.name = "a restart announced mid-visit",
         .shell =
             [] {
                 Sim::At(4500, [] {
                     Sim::RestartShell();
                     Sim::RefuseShell(true);
                     Sim::SlowShell(4000);
                 });
             }},
    };
    for (const Wait& wait : waits) {
        for (const LPARAM how : {LPARAM{ENDSESSION_LOGOFF}, LPARAM{ENDSESSION_CLOSEAPP}}) {
            SCOPED_TRACE(std::string(wait.name) + (how == ENDSESSION_CLOSEAPP ? ", the Restart Manager" : ", log-off"));
            SetUp();
            Sim::At(500, [] { Sim::MoveCursor(InSleepNever.x, InSleepNever.y); });
            wait.shell();
            std::size_t releasedAt = 0;
            bool waiting = false;
            Sim::SendAt(6000, [&] {
                waiting = Sim::WaitingInCall();
                Sim::EndSession(how);
                releasedAt = Sim::Calls().size();
            });
            RunProgram();
            ASSERT_TRUE(waiting);
            const std::vector<std::string> afterwards(Sim::Calls().begin() + static_cast<std::ptrdiff_t>(releasedAt),
                                                      Sim::Calls().end());
            for (const std::string& call : Named(afterwards, {"Shell_NotifyIconA"}))
                EXPECT_THAT(call, testing::HasSubstr("NIM_DELETE"));
            EXPECT_THAT(Named(afterwards, {"SystemParametersInfoA", "SetThreadExecutionState"}), IsEmpty());
            EXPECT_TRUE(Sim::SaverFlag());
            EXPECT_FALSE(Sim::DisplayKeptOn());
            EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
        }
    }
}

}  // namespace
