// What a Sleep Never visit takes from the system (the screen-saver flag, the
// display kept on) and a hidden icon in the tray, given back however the
// visit or the program ends.
#include "ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using namespace ProgramRun;

namespace {

const std::string SaverOff = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, NULL, 0)";
const std::string SaverOn = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, NULL, 0)";
const std::string KeepDisplayOn = "SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED)";
const std::string EndDisplayRequest = "SetThreadExecutionState(ES_CONTINUOUS)";
// At exit the flag is read back once given back, so that the change is out before the process ends.
const std::string SaverReadBack = "SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, pointer, 0)";
const std::vector<std::string> SaverCalls = {"SystemParametersInfoA", "SetThreadExecutionState"};

std::string Record(const char* message, int icon) {
    return std::string("Shell_NotifyIconA(") + message + ", {88, Dozwell, 1, 7, 1024, icon " + std::to_string(icon) +
           ", \"Dozwell Active\"})";
}

class ProgramEndTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ChooseScreenSaver();
    }
};

// ---- A Sleep Never hold, however it ends -------------------------------------------------

// What the system and the tray show once the hold's end has had its effect.
struct Look {
    std::vector<std::string> calls;  // the flag and display calls of the run so far
    bool flag, displayKeptOn;
    std::int32_t suppressed, requested;
    int icon;  // the picture of our icon in the tray, 0 for none
    bool operator==(const Look&) const = default;
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << "flag " << look.flag << ", display kept on " << look.displayKeptOn << ", SaverSuppressed "
         << look.suppressed << ", DisplayRequested " << look.requested << ", icon " << look.icon << ", calls:";
    for (const std::string& call : look.calls) *out << "\n  " << call;
}

HWND Window = nullptr;  // kept: the look after the end finds the window gone

Look LookNow() {
    int icon = 0;
    for (const Sim::TrayEntry& entry : Sim::TrayIcons())
        if (entry.window == Window && entry.id == 1) icon = entry.icon;
    return {
        Sim::CallsNamed(SaverCalls), Sim::SaverFlag(), Sim::DisplayKeptOn(), SaverSuppressed, DisplayRequested, icon};
}

const std::vector<std::string> Taken = {SaverOff, KeepDisplayOn};
const std::vector<std::string> GivenBack = {SaverOff, KeepDisplayOn, SaverOn, EndDisplayRequest};
const std::vector<std::string> GivenBackAtTheEnd = {SaverOff, KeepDisplayOn, SaverOn, EndDisplayRequest, SaverReadBack};
const std::vector<std::string> DisplayOnlyGivenBack = {SaverOff, KeepDisplayOn, EndDisplayRequest};

// The program has ended: all given back, and its icon gone with it.
const Look EndedWithAllGivenBack = {
    .calls = GivenBackAtTheEnd, .flag = true, .displayKeptOn = false, .suppressed = 0, .requested = 0, .icon = 0};

enum class Ends { NotYet, ByItself, WithTheSession };

struct HoldEnd {
    const char* name;
    std::function<void()> act;  // at 2500; the cursor rests in the corner from 1500, the tick at 2000 takes the hold
    DWORD lookAt;               // if the program still runs then; else the look is taken as it ends
    Ends ends;
    int exitCode;
    Look after;
    int hiddenIcon;  // with -noshow, the icon's picture instead; -1: the row is not for -noshow
};

void PrintTo(const HoldEnd& end, std::ostream* out) { *out << end.name; }

void EndTheSession(LPARAM how, bool cancelled = false) {
    Sim::At(2500, [=] { EXPECT_TRUE(Sim::EndSession(how, cancelled)); });
}

const HoldEnd HoldEnds[] = {
    {.name = "Leaving",
     .act = [] { Sim::At(2500, [] { Sim::MoveCursor(320, 240); }); },
     .lookAt = 3100,
     .ends = Ends::NotYet,
     .exitCode = 0,
     .after = {.calls = GivenBack,
               .flag = true,
               .displayKeptOn = false,
               .suppressed = 0,
               .requested = 0,
               .icon = ActiveIcon},
     .hiddenIcon = 0},
    // The screen saver stays held off through the visit; the display may sleep.
    {.name = "StraightIntoSleepNow",
     .act = [] { Sim::At(2500, [] { Sim::MoveCursor(0, 0); }); },
     .lookAt = 3100,
     .ends = Ends::NotYet,
     .exitCode = 0,
     .after = {.calls = DisplayOnlyGivenBack,
               .flag = false,
               .displayKeptOn = false,
               .suppressed = 1,
               .requested = 0,
               .icon = NowIcon},
     .hiddenIcon = NowIcon},
    {.name = "Exit",
     .act = [] { MenuCommand(2500, CmdExit); },
     .lookAt = 0,
     .ends = Ends::ByItself,
     .exitCode = 0,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    {.name = "CloseFromOutside",
     .act = [] { CloseProgram(2500); },
     .lookAt = 0,
     .ends = Ends::ByItself,
     .exitCode = 0,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    {.name = "QuitFromOutside",
     .act = [] { QuitFromOutside(2500, 3); },
     .lookAt = 0,
     .ends = Ends::ByItself,
     .exitCode = 3,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    // Windows ends the process once the answer is in: all is given back before it.
    {.name = "LogOff",
     .act = [] { EndTheSession(ENDSESSION_LOGOFF); },
     .lookAt = 2500,
     .ends = Ends::WithTheSession,
     .exitCode = 0,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    {.name = "ShutDown",
     .act = [] { EndTheSession(0); },
     .lookAt = 2500,
     .ends = Ends::WithTheSession,
     .exitCode = 0,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    // The Restart Manager, for an installer: the session goes on and the program ends itself.
    {.name = "ClosedByTheRestartManager",
     .act = [] { EndTheSession(ENDSESSION_CLOSEAPP); },
     .lookAt = 2500,
     .ends = Ends::ByItself,
     .exitCode = 0,
     .after = EndedWithAllGivenBack,
     .hiddenIcon = 0},
    {.name = "SessionEndCancelled",
     .act = [] { EndTheSession(ENDSESSION_LOGOFF, true); },
     .lookAt = 3100,
     .ends = Ends::NotYet,
     .exitCode = 0,
     .after =
         {.calls = Taken, .flag = false, .displayKeptOn = true, .suppressed = 1, .requested = 1, .icon = NeverIcon},
     .hiddenIcon = NeverIcon},
    // Frozen: the screen saver stays held off until watching is on and the cursor has left.
    {.name = "WatchingSwitchedOff",
     .act = [] { MenuCommand(2500, CmdActive); },
     .lookAt = 3100,
     .ends = Ends::NotYet,
     .exitCode = 0,
     .after = {.calls = DisplayOnlyGivenBack,
               .flag = false,
               .displayKeptOn = false,
               .suppressed = 1,
               .requested = 0,
               .icon = InactiveIcon},
     .hiddenIcon = -1},
    // Locked: the secure desktop has no cursor to read.
    {.name = "CursorUnreadable",
     .act = [] { Sim::At(2500, [] { Sim::FailCursorQuery(true); }); },
     .lookAt = 3100,
     .ends = Ends::NotYet,
     .exitCode = 0,
     .after = {.calls = DisplayOnlyGivenBack,
               .flag = false,
               .displayKeptOn = false,
               .suppressed = 1,
               .requested = 0,
               .icon = NeverIcon},
     .hiddenIcon = NeverIcon},
    {.name = "ExitWhileWatchingIsOff",
     .act =
         [] {
             MenuCommand(2500, CmdActive);
             MenuCommand(4500, CmdExit);
         },
     .lookAt = 0,
     .ends = Ends::ByItself,
     .exitCode = 0,
     .after = {.calls = {SaverOff, KeepDisplayOn, EndDisplayRequest, SaverOn, SaverReadBack},
               .flag = true,
               .displayKeptOn = false,
               .suppressed = 0,
               .requested = 0,
               .icon = 0},
     .hiddenIcon = -1},
};

class HoldEndTest : public ProgramEndTest, public testing::WithParamInterface<HoldEnd> {};

TEST_P(HoldEndTest, GivesBackWhatTheUserNoLongerAsksFor) {
    const HoldEnd& end = GetParam();
    for (const bool hidden : {false, true}) {
        if (hidden && end.hiddenIcon == -1) continue;
        SCOPED_TRACE(hidden ? "-noshow" : "permanent icon");
        SetUp();
        Sim::At(1500, [] {
            Window = MainWindow();
            Sim::MoveCursor(639, 479);
        });
        end.act();
        std::optional<Look> look;
        if (end.lookAt != 0) Sim::At(end.lookAt, [&] { look = LookNow(); });
        if (end.ends == Ends::NotYet) QuitFromOutside(4000, 0);
        const int exitCode = RunProgram(hidden ? "Dozwell.exe -noshow" : "Dozwell.exe");
        if (!look) look = LookNow();
        Look expected = end.after;
        if (hidden) expected.icon = end.hiddenIcon;
        EXPECT_EQ(*look, expected);
        EXPECT_EQ(Sim::SessionEnded(), end.ends == Ends::WithTheSession);
        if (end.ends == Ends::WithTheSession) {
            // Ticks went on until the process was ended, and took nothing again.
            EXPECT_EQ(LookNow(), expected);
            continue;
        }
        EXPECT_FALSE(Sim::TimedOut());
        EXPECT_EQ(exitCode, end.exitCode);
        if (end.ends == Ends::ByItself) {
            EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, HoldEndTest, testing::ValuesIn(HoldEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Watching on again inside the corner is a Sleep Never tick of its own: the
// display and the picture again, the flag not a second time; leaving gives
// both back.
TEST_F(ProgramEndTest, WatchingOffThenOnInsideTheCorner) {
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    MenuCommand(2500, CmdActive);
    MenuCommand(3200, CmdActive);
    const auto watchingAgain = CallsFrom(3900);
    std::vector<Sim::TrayEntry> shown;
    Sim::At(4100, [&] { shown = Sim::TrayIcons(); });
    Sim::At(4500, [] { Sim::MoveCursor(320, 240); });
    QuitFromOutside(5500, 0);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_THAT(Named(watchingAgain(), {"SystemParametersInfoA", "SetThreadExecutionState", "Shell_NotifyIconA"}),
                ElementsAre(KeepDisplayOn, Record("NIM_MODIFY", NeverIcon), SaverOn, EndDisplayRequest,
                            Record("NIM_MODIFY", ActiveIcon), Record("NIM_DELETE", ActiveIcon)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, NeverIcon);
    EXPECT_EQ(shown[0].tip, "Dozwell Active");
    EXPECT_THAT(Sim::CallsNamed({"SystemParametersInfoA"}), ElementsAre(SaverOff, SaverOn));
}

// Between its answer and the end of the process, a shell that comes back
// gets no icon from a program whose session is over.
TEST_F(ProgramEndTest, AfterTheSessionsEndAShellRestartBringsNoIconBack) {
    Sim::At(1500, [] { EXPECT_TRUE(Sim::EndSession(ENDSESSION_LOGOFF)); });
    Sim::At(2500, [] { Sim::RestartShell(); });
    std::vector<Sim::TrayEntry> shown = {{}};
    Sim::At(3500, [&] { shown = Sim::TrayIcons(); });
    RunProgram();
    EXPECT_TRUE(Sim::SessionEnded());
    EXPECT_THAT(shown, IsEmpty());
}

// Nothing to save and nothing to ask the user: the session may end, but
// until it does the hold stays.
TEST_F(ProgramEndTest, TheQuestionIsAnsweredYesAndGivesNothingBack) {
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    LRESULT answer = 0;
    std::vector<std::string> calls;
    Sim::At(2500, [&] {
        const auto from = Sim::Calls().size();
        answer = SendMessageA(MainWindow(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        calls.assign(Sim::Calls().begin() + static_cast<std::ptrdiff_t>(from) + 1, Sim::Calls().end());
    });
    QuitFromOutside(3000, 0);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(answer, TRUE);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ProgramEndTest, NothingIsGivenBackThatWasNotTaken) {
    // At rest, after a Sleep Now visit, and after a Never visit that ended by itself.
    const std::vector<std::function<void()>> runs = {
        [] {},
        [] {
            Sim::At(1500, [] { Sim::MoveCursor(0, 0); });
            Sim::At(3500, [] { Sim::MoveCursor(320, 240); });
        },
        [] {
            Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
            Sim::At(2500, [] { Sim::MoveCursor(320, 240); });
        },
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        SetUp();
        runs[i]();
        const auto atExit = CallsFrom(4200);
        MenuCommand(4500, CmdExit);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_THAT(Named(atExit(), SaverCalls), IsEmpty());
        EXPECT_THAT(Named(atExit(), {"PostQuitMessage"}), ElementsAre("PostQuitMessage(0)"));
    }
}

TEST_F(ProgramEndTest, ARefusedFlagAtExitIsAskedForOnceAndTheProgramStillEnds) {
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    Sim::At(2500, [] { Sim::RefuseSaverSwitch(true); });  // as Windows may while the session is locked
    MenuCommand(2600, CmdExit);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(Sim::TimedOut());
    EXPECT_THAT(Sim::CallsNamed(SaverCalls),
                ElementsAre(SaverOff, KeepDisplayOn, SaverOn, EndDisplayRequest, SaverReadBack));
    EXPECT_FALSE(Sim::DisplayKeptOn());
    EXPECT_EQ(SaverSuppressed, 1);  // Windows kept the flag off; it was not taken for done
}

// ---- The tray -----------------------------------------------------------------------------------

// Now, straight into Never and back: one add, the Never picture by a modify,
// and the icon goes with the program, deleted once.
TEST_F(ProgramEndTest, AHiddenVisitsIconGoesWithTheProgram) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Exit", [] { MenuCommand(5500, CmdExit); }},
        {"CloseFromOutside", [] { CloseProgram(5500); }},
        {"QuitFromOutside", [] { QuitFromOutside(5500, 0); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        SetUp();
        const auto visit = CallsFrom(1400);
        Sim::At(1500, [] { Sim::MoveCursor(0, 0); });
        Sim::At(3500, [] { Sim::MoveCursor(639, 479); });
        Sim::At(4500, [] { Sim::MoveCursor(0, 0); });
        Sim::At(5100, [] {
            ASSERT_EQ(Sim::TrayIcons().size(), 1u);
            EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
        });
        end();
        EXPECT_EQ(RunProgram("Dozwell.exe -noshow"), 0);
        EXPECT_THAT(
            Named(visit(), {"Shell_NotifyIconA"}),
            ElementsAre(Record("NIM_ADD", NowIcon), Record("NIM_MODIFY", NeverIcon), Record("NIM_DELETE", NeverIcon)));
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

// The shell would not delete the icon when the visit ended, and the next
// visit's add finds it still there: it is the program's all the same, and
// goes with it.
TEST_F(ProgramEndTest, AHiddenIconTheShellWouldNotDeleteStillGoesWithTheProgram) {
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    Sim::At(2500, [] {
        Sim::MoveCursor(320, 240);
        Sim::RefuseShell(true);
    });
    Sim::At(3500, [] {
        Sim::RefuseShell(false);
        Sim::MoveCursor(0, 0);
    });
    std::vector<Sim::TrayEntry> shown;
    Sim::At(4100, [&] { shown = Sim::TrayIcons(); });
    QuitFromOutside(4200, 0);
    EXPECT_EQ(RunProgram("Dozwell.exe -noshow"), 0);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

TEST_F(ProgramEndTest, WithoutAnIconShownTheEndMakesNoShellCall) {
    const auto atExit = CallsFrom(1400);
    QuitFromOutside(1500, 0);
    EXPECT_EQ(RunProgram("Dozwell.exe -noshow"), 0);
    EXPECT_THAT(Named(atExit(), {"KillTimer"}), ElementsAre("KillTimer(Dozwell, 1)"));
    EXPECT_THAT(Named(atExit(), {"Shell_NotifyIconA"}), IsEmpty());
}

// The shell is busy as the program ends: it keeps the end's delete waiting
// 4 s and refuses it, then takes calls again. The delete is asked for again
// before the program is gone, and the icon goes with it.
TEST_F(ProgramEndTest, ADeleteRefusedAtTheEndIsAskedForAgain) {
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"Exit", [] { MenuCommand(5000, CmdExit); }},
        {"CloseFromOutside", [] { CloseProgram(5100); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        SetUp();
        // After the tick at 5 s; Exit is chosen at 5.1 s.
        Sim::At(5050, [] {
            Sim::RefuseShell(true);
            Sim::SlowShell(4000);
        });
        Sim::SendAt(7000, [] {
            Sim::RefuseShell(false);
            Sim::SlowShell(0);
        });
        const auto atTheEnd = CallsFrom(5050);
        end();
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_THAT(Named(atTheEnd(), {"Shell_NotifyIconA"}),
                    ElementsAre(Record("NIM_DELETE", ActiveIcon), Record("NIM_DELETE", ActiveIcon)));
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
        EXPECT_EQ(Sim::Now(), 9100u);
    }
}

// A quit from outside leaves no dead permanent icon either.
TEST_F(ProgramEndTest, AQuitFromOutsideTakesThePermanentIconAlong) {
    QuitFromOutside(1500, 7);
    EXPECT_EQ(RunProgram(), 7);
    EXPECT_THAT(
        Sim::CallsNamed({"Shell_NotifyIconA"}),
        ElementsAre(Record("NIM_ADD", ActiveIcon), Record("NIM_MODIFY", ActiveIcon), Record("NIM_DELETE", ActiveIcon)));
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

}  // namespace
