// A taskbar that is not ready when Dozwell starts, as at a slow sign-in: the
// icon is waited for, asked again on every tick and on the taskbar's notice,
// and only a taskbar that never comes ends the program after two minutes.
// A sign-in may come at any time since the system started, so each row runs
// with GetTickCount starting at 0, at ten minutes, and a minute before it wraps.
#include "ProgramRun.h"
#include "TrayCalls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ProgramRun;

namespace {

constexpr DWORD Never = 0xFFFFFFFF;
constexpr DWORD TwoMinutes = 2 * 60 * 1000;

struct ClockStart {
    const char* name;
    DWORD tickCount;  // GetTickCount when the program starts
};
const ClockStart Starts[] = {
    {.name = "AtBoot", .tickCount = 0},
    {.name = "TenMinutesUp", .tickCount = 10 * 60 * 1000},
    {.name = "AMinuteBeforeTheWrap", .tickCount = 0xFFFFFFFF - 60 * 1000 + 1},
};
void PrintTo(const ClockStart& start, std::ostream* out) { *out << start.name; }

struct Shell {
    DWORD refusesUntil = 0;           // every tray call fails until then
    bool misreportsFirstAdd = false;  // it takes the first add but answers failure
    bool announces = false;           // it sends "TaskbarCreated" when it comes
};

void Prepare(const Shell& shell) {
    if (shell.refusesUntil != 0) {
        Sim::RefuseShell(true);
        if (shell.refusesUntil != Never)
            Sim::At(shell.refusesUntil, [announces = shell.announces] {
                Sim::RefuseShell(false);
                if (announces) Sim::RestartShell();
            });
    }
    if (shell.misreportsFirstAdd) {
        Sim::MisreportShell(true);
        Sim::At(0, [] { Sim::MisreportShell(false); });
    }
    TrayCalls::CountIcons();
}

// The calls of the message whose handling opened the error box, up to the box.
std::vector<std::string> CallsOfTheBoxsMessage() {
    const std::vector<std::string>& calls = Sim::Calls();
    const auto box = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("MessageBoxA(") && call.find("Error creating Shell Icon") != std::string::npos;
    });
    auto message = box;
    while (message != calls.begin() && !message->starts_with("DispatchMessageA(")) --message;
    return {message, box};
}

class LateTaskbarTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ChooseScreenSaver();
    }
    static int Run() { return WinMain(Sim::Instance(), nullptr, nullptr, SW_SHOWDEFAULT); }
};

// ---- A taskbar that comes late --------------------------------------------------------------

struct Comes {
    const char* name;
    Shell shell;
    POINT cursor;             // where it rests from 500 ms on
    std::string trayCalls;    // up to 5.5 s
    DWORD absentAt, shownAt;  // the icon is not there yet, and then there
    int picture;
};

const POINT Middle = {320, 240}, InSleepNever = {639, 479};

const Comes Late[] = {
    {.name = "three and a half seconds late, silent",
     .shell = {.refusesUntil = 3500},
     .cursor = Middle,
     // The start's add; three ticks each asking with the resting picture and
     // checking with a modify; the fourth's add is taken, the fifth modifies.
     .trayCalls = "ADD ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY",
     .absentAt = 3900,
     .shownAt = 4000,
     .picture = ActiveIcon},
    {.name = "three and a half seconds late, announced",
     .shell = {.refusesUntil = 3500, .announces = true},
     .cursor = Middle,
     // The notice's add is taken at once; the ticks after it only modify.
     .trayCalls = "ADD ADD MODIFY ADD MODIFY ADD MODIFY ADD MODIFY MODIFY",
     .absentAt = 3400,
     .shownAt = 3500,
     .picture = ActiveIcon},
    {.name = "late while the cursor rests in the Sleep Never corner",
     .shell = {.refusesUntil = 3500},
     .cursor = InSleepNever,
     // The visit's first tick asks with its picture; the later ones, which
     // call for no picture, ask all the same; once shown, the visit is quiet.
     .trayCalls = "ADD ADD MODIFY ADD MODIFY ADD MODIFY ADD",
     .absentAt = 3900,
     .shownAt = 4000,
     .picture = NeverIcon},
    {.name = "took the first add but answered failure",
     .shell = {.misreportsFirstAdd = true},
     .cursor = Middle,
     // The second add is refused as the icon is there; the modify finds it.
     .trayCalls = "ADD ADD MODIFY MODIFY MODIFY MODIFY MODIFY",
     .absentAt = 0,
     .shownAt = 1000,
     .picture = ActiveIcon},
};

void PrintTo(const Comes& row, std::ostream* out) { *out << row.name; }

class LateTaskbarComesTest : public LateTaskbarTest,
                             public testing::WithParamInterface<std::tuple<Comes, ClockStart>> {};

TEST_P(LateTaskbarComesTest, TheIconComesWithTheTaskbarAndThereIsOnlyEverOne) {
    const auto& [row, start] = GetParam();
    SCOPED_TRACE(row.name);
    Sim::SetClockStart(start.tickCount);
    Prepare(row.shell);
    Sim::At(500, [&] { Sim::MoveCursor(row.cursor.x, row.cursor.y); });
    std::vector<Sim::TrayEntry> before = {{}}, after;
    Sim::At(row.absentAt, [&] { before = Sim::TrayIcons(); });
    // A moment later: what is posted at that time is handled after the actions due then.
    Sim::At(row.shownAt + 1, [&] { after = Sim::TrayIcons(); });
    std::vector<std::string> calls;
    Sim::At(5500, [&] { calls = Sim::Calls(); });
    CloseProgram(6000);

    EXPECT_EQ(Run(), 0);
    EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
    EXPECT_EQ(TrayCalls::Kinds(calls), row.trayCalls);
    if (row.absentAt != 0) {
        EXPECT_THAT(before, IsEmpty());
    }
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].icon, row.picture);
    EXPECT_EQ(after[0].tip, "Dozwell Active");
    EXPECT_EQ(TrayCalls::MostIcons, 1);
    EXPECT_FALSE(TrayIconOwed);
    // It started as after a taken add: settings read, watching on.
    EXPECT_THAT(Named(Sim::Calls(), {"RegOpenKeyExA"}), testing::Contains(testing::HasSubstr("Vantorell")));
}

INSTANTIATE_TEST_SUITE_P(Shells, LateTaskbarComesTest,
                         testing::Combine(testing::ValuesIn(Late), testing::ValuesIn(Starts)),
                         [](const testing::TestParamInfo<std::tuple<Comes, ClockStart>>& info) {
                             return "Row" + std::to_string(info.index / std::size(Starts)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- A taskbar that never comes ---------------------------------------------------------------

struct NeverComes {
    const char* name;
    DWORD busy;         // each refused tray call keeps the program waiting this long
    POINT cursor;       // where it rests from 500 ms on
    DWORD boxAtLatest;  // after the start; the box comes at two minutes or after
};

const NeverComes Missing[] = {
    {.name = "no taskbar", .busy = 0, .cursor = Middle, .boxAtLatest = TwoMinutes},
    {.name = "no taskbar, the cursor resting in the Sleep Never corner",
     .busy = 0,
     .cursor = InSleepNever,
     .boxAtLatest = TwoMinutes},
    // Each tick's add and modify take 8 s then, and the delete before the box
    // 4 s more: two minutes are measured in time, not ticks.
    {.name = "a taskbar that keeps every call waiting 4 s and takes none",
     .busy = 4000,
     .cursor = Middle,
     .boxAtLatest = TwoMinutes + 8000 + 4000},
};

void PrintTo(const NeverComes& row, std::ostream* out) { *out << row.name; }

class LateTaskbarNeverComesTest : public LateTaskbarTest,
                                  public testing::WithParamInterface<std::tuple<NeverComes, ClockStart>> {};

TEST_P(LateTaskbarNeverComesTest, AfterTwoMinutesTheBoxInFrontThenTheEnd) {
    const auto& [row, start] = GetParam();
    SCOPED_TRACE(row.name);
    Sim::SetClockStart(start.tickCount);
    Prepare({.refusesUntil = Never});
    Sim::SlowShell(row.busy);
    StoreSettings({TopLeft, BottomRight, 3, 1});
    Sim::At(500, [&] { Sim::MoveCursor(row.cursor.x, row.cursor.y); });

    EXPECT_EQ(Run(), 0);
    // It went on as after a taken add: the start-up screen saver was asked for.
    EXPECT_EQ(Sim::SaverStarts(), 1);
    ASSERT_EQ(Sim::MessageBoxes().size(), 1u);
    const Sim::MessageBoxRecord box = Sim::MessageBoxes()[0];
    EXPECT_EQ(box.owner, MainWindow());
    EXPECT_EQ(box.text, "Error creating Shell Icon");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONWARNING | MB_OK | MB_SETFOREGROUND | MB_TOPMOST));
    EXPECT_GE(box.openedAt, TwoMinutes);
    EXPECT_LE(box.openedAt, row.boxAtLatest);
    // The tick that gives up asks nothing more of the busy shell than the
    // delete of an icon it may have taken late.
    EXPECT_EQ(TrayCalls::Kinds(CallsOfTheBoxsMessage()), "DELETE");
    // The box is answered at once, and the program ends.
    EXPECT_FALSE(Sim::TimedOut());
    // Nothing a visit took is kept.
    EXPECT_TRUE(Sim::SaverFlag());
    EXPECT_FALSE(Sim::DisplayKeptOn());
    EXPECT_EQ(SaverSuppressed, 0);
    EXPECT_EQ(DisplayRequested, 0);
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shells, LateTaskbarNeverComesTest,
                         testing::Combine(testing::ValuesIn(Missing), testing::ValuesIn(Starts)),
                         [](const testing::TestParamInfo<std::tuple<NeverComes, ClockStart>>& info) {
                             return "Row" + std::to_string(info.index / std::size(Starts)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The start is when the program starts, not when the shell answers its first
// add: with only that add kept waiting 4 s, the box comes two minutes after
// the start, not two minutes and four seconds.
class TheStartTest : public LateTaskbarTest, public testing::WithParamInterface<ClockStart> {};

TEST_P(TheStartTest, TheBoxComesTwoMinutesAfterTheStartHoweverLongTheFirstAddWaited) {
    Sim::SetClockStart(GetParam().tickCount);
    Prepare({.refusesUntil = Never});
    Sim::SlowShell(4000);
    // The first loop runs after the add has waited.
    Sim::At(0, [] { Sim::SlowShell(0); });

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(Sim::MessageBoxes()[0].openedAt, 2 * 60 * 1000u);
}

INSTANTIATE_TEST_SUITE_P(Starts, TheStartTest, testing::ValuesIn(Starts),
                         [](const testing::TestParamInfo<ClockStart>& info) { return info.param.name; });

// The box stays open until the user answers it. What the Sleep Never corner
// took is given back before it opens. Meanwhile the program is on its way
// out: its ticks do nothing, and a taskbar that comes now gets no icon, so
// nothing of it can be opened before it ends.
TEST_F(LateTaskbarTest, WhileTheBoxIsOpenNothingIsHeldOrDoneAndNoIconComes) {
    Prepare({.refusesUntil = Never});
    Sim::HoldMessageBoxes(true);
    Sim::At(500, [] { Sim::MoveCursor(639, 479); });
    std::optional<bool> flagOn, displayKeptOn;
    Sim::At(TwoMinutes + 1, [&] {
        flagOn = Sim::SaverFlag();
        displayKeptOn = Sim::DisplayKeptOn();
    });
    Sim::At(TwoMinutes + 500, [] {
        Sim::RefuseShell(false);
        Sim::RestartShell();
    });
    Sim::At(TwoMinutes + 700, [] { Sim::MoveCursor(0, 0); });
    std::vector<std::string> meanwhile;
    RecordCalls(TwoMinutes + 1, TwoMinutes + 4500, meanwhile);
    Sim::At(TwoMinutes + 4500, [] { Sim::AnswerMessageBox(IDOK); });

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(Sim::MessageBoxes()[0].openedAt, TwoMinutes);
    EXPECT_EQ(Sim::OpenMessageBoxes(), 0);
    EXPECT_EQ(flagOn, true);
    EXPECT_EQ(displayKeptOn, false);
    // The new taskbar's own call is all.
    EXPECT_THAT(ProgramCalls(meanwhile), ElementsAre("RegisterWindowMessageA(\"TaskbarCreated\")"));
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    EXPECT_EQ(Sim::SaverStarts(), 0);
}

// A shell that took the icon late, answering too late for the program to
// know: the give-up deletes it before the box, so nothing is left in the tray
// however the box is answered.
TEST_F(LateTaskbarTest, AnAddTakenButAnsweredTooLateIsDeletedBeforeTheBox) {
    Prepare({.refusesUntil = Never});
    Sim::HoldMessageBoxes(true);
    // From a minute on the shell carries the calls out but still answers failure.
    Sim::At(60 * 1000, [] {
        Sim::RefuseShell(false);
        Sim::MisreportShell(true);
    });
    std::vector<Sim::TrayEntry> beforeTheBox = {{}, {}}, withTheBox = {{}};
    Sim::At(60 * 1000 + 1500, [&] { beforeTheBox = Sim::TrayIcons(); });
    Sim::At(TwoMinutes + 1, [&] { withTheBox = Sim::TrayIcons(); });
    Sim::At(TwoMinutes + 2000, [] { Sim::AnswerMessageBox(IDOK); });

    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(Sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(beforeTheBox.size(), 1u);
    EXPECT_THAT(withTheBox, IsEmpty());
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

// ---- The session ends while the taskbar is awaited -------------------------------------------------

TEST_F(LateTaskbarTest, TheSessionsEndDuringTheWaitIsAsEver) {
    struct Row {
        const char* name;
        LPARAM how;
        bool cancelled;
        bool endsWithSession;  // else the program ends by itself, or goes on waiting
        DWORD endsAt;
    };
    const Row rows[] = {
        {.name = "log-off", .how = ENDSESSION_LOGOFF, .cancelled = false, .endsWithSession = true, .endsAt = 0},
        {.name = "shut-down", .how = 0, .cancelled = false, .endsWithSession = true, .endsAt = 0},
        {.name = "the Restart Manager",
         .how = ENDSESSION_CLOSEAPP,
         .cancelled = false,
         .endsWithSession = false,
         .endsAt = 5000},
        {.name = "a cancelled log-off",
         .how = ENDSESSION_LOGOFF,
         .cancelled = true,
         .endsWithSession = false,
         .endsAt = TwoMinutes},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Prepare({.refusesUntil = Never});
        Sim::At(3500, [] { Sim::MoveCursor(639, 479); });
        Sim::At(5000, [&] { Sim::EndSession(row.how, row.cancelled); });
        const int code = Run();
        EXPECT_EQ(Sim::SessionEnded(), row.endsWithSession);
        if (!row.endsWithSession) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(Sim::Now(), row.endsAt);
        }
        // The error box comes only from a wait that the session's end left running.
        EXPECT_EQ(Sim::MessageBoxes().size(), row.cancelled ? 1u : 0u);
        EXPECT_TRUE(Sim::SaverFlag());
        EXPECT_FALSE(Sim::DisplayKeptOn());
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

// The tick at two minutes gives up, and the shell keeps its delete waiting
// 4 s. Meanwhile the session may end, or the taskbar come at last and send
// its notice; then there is nothing to tell the user.
TEST_F(LateTaskbarTest, WhatComesWhileTheGiveUpsDeleteWaits) {
    struct Row {
        const char* name;
        std::function<void()> meanwhile;  // at two minutes and a second
        bool box;
        bool running;  // at three minutes
    };
    const Row rows[] = {
        {.name = "log-off", .meanwhile = [] { Sim::EndSession(ENDSESSION_LOGOFF); }, .box = false, .running = false},
        {.name = "the Restart Manager",
         .meanwhile = [] { Sim::EndSession(ENDSESSION_CLOSEAPP); },
         .box = false,
         .running = false},
        {.name = "a cancelled log-off",
         .meanwhile = [] { Sim::EndSession(ENDSESSION_LOGOFF, true); },
         .box = true,
         .running = false},
        {.name = "the taskbar comes",
         .meanwhile =
             [] {
                 Sim::RefuseShell(false);
                 Sim::SlowShell(0);
                 Sim::RestartShell(true);
             },
         .box = false,
         .running = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Prepare({.refusesUntil = Never});
        StoreSettings({TopLeft, BottomRight, 3, 0});
        Sim::At(TwoMinutes - 500, [] { Sim::SlowShell(4000); });
        Sim::SendAt(TwoMinutes + 1000, [&] {
            EXPECT_TRUE(Sim::WaitingInCall());
            row.meanwhile();
        });
        bool running = false;
        std::vector<Sim::TrayEntry> icons;
        Sim::At(3 * 60 * 1000, [&] {
            running = Sim::IsWindow(MainWindow());
            icons = Sim::TrayIcons();
        });
        CloseProgram(3 * 60 * 1000 + 500);

        const int code = Run();
        // Else Windows ended the process.
        if (!Sim::SessionEnded()) {
            EXPECT_EQ(code, 0);
        }
        EXPECT_EQ(Sim::MessageBoxes().size(), row.box ? 1u : 0u);
        EXPECT_EQ(running, row.running);
        EXPECT_EQ(icons.size(), row.running ? 1u : 0u);
        EXPECT_EQ(TrayCalls::MostIcons, row.running ? 1 : 0);
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

// The session ends while the shell keeps the first add waiting 4 s, one that
// refuses it or one that takes it but answers too late: the icon is deleted,
// and the start-up screen saver, asked for by the settings, is not started.
TEST_F(LateTaskbarTest, ASessionEndInsideTheFirstAddStartsNothingAndLeavesNoIcon) {
    for (const bool takesTheAdd : {false, true}) {
        for (const LPARAM how : {LPARAM{ENDSESSION_LOGOFF}, LPARAM{ENDSESSION_CLOSEAPP}}) {
            SCOPED_TRACE(std::string(takesTheAdd ? "the add taken, answered late" : "the add refused") +
                         (how == ENDSESSION_CLOSEAPP ? ", the Restart Manager" : ", log-off"));
            SetUp();
            if (takesTheAdd)
                Sim::MisreportShell(true);
            else
                Sim::RefuseShell(true);
            Sim::SlowShell(4000);
            StoreSettings({TopLeft, BottomRight, 3, 1});
            std::size_t endedAt = 0;
            bool waiting = false;
            // As the end is answered: Windows may end the process then.
            std::vector<Sim::TrayEntry> atTheEnd = {{}};
            Sim::SendAt(2000, [&] {
                waiting = Sim::WaitingInCall();
                Sim::EndSession(how);
                endedAt = Sim::Calls().size();
                atTheEnd = Sim::TrayIcons();
            });
            const int code = Run();
            ASSERT_TRUE(waiting);
            if (how == ENDSESSION_CLOSEAPP) {
                EXPECT_EQ(code, 0);
            }
            EXPECT_EQ(Sim::SaverStarts(), 0);
            EXPECT_THAT(atTheEnd, IsEmpty());
            EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
            EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
            const std::vector<std::string> afterwards(Sim::Calls().begin() + static_cast<std::ptrdiff_t>(endedAt),
                                                      Sim::Calls().end());
            // Nothing taken again: only a delete the shell refused is asked for again.
            for (const std::string& call : Named(afterwards, {"Shell_NotifyIconA"}))
                EXPECT_THAT(call, testing::HasSubstr("NIM_DELETE"));
            EXPECT_THAT(Named(afterwards, {"SystemParametersInfoA", "SetThreadExecutionState"}), IsEmpty());
        }
    }
}

// The shell has the icon though it answered the add with failure: the
// program cannot tell, so an end before a tick has found out deletes it all
// the same, whichever way the end comes.
TEST_F(LateTaskbarTest, AnIconTakenButAnsweredWithFailureGoesWithTheProgram) {
    for (const bool logOff : {true, false}) {
        SCOPED_TRACE(logOff ? "log-off" : "a quit message");
        SetUp();
        Prepare({.misreportsFirstAdd = true});
        Sim::At(500, [logOff] {
            if (logOff)
                Sim::EndSession(ENDSESSION_LOGOFF);
            else
                PostMessageA(nullptr, WM_QUIT, 0, 0);
        });
        std::vector<Sim::TrayEntry> atStart;
        Sim::At(0, [&] { atStart = Sim::TrayIcons(); });
        Run();
        EXPECT_EQ(atStart.size(), 1u);
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

}  // namespace
