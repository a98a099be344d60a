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

// ---- A Sleep Never visit, however it ends -------------------------------------------------

struct VisitEnd {
    const char* name;
    std::function<void()> schedule;  // the cursor enters the corner at 1.5 s; the tick at 2 s takes the flag
    int exitCode;
    bool byTheExit;  // the end of the program gives the flag back, not a tick
};

void PrintTo(const VisitEnd& end, std::ostream* out) { *out << end.name; }

const VisitEnd VisitEnds[] = {
    {"Leaving",
     [] {
         Sim::At(2500, [] { Sim::MoveCursor(320, 240); });
         CloseProgram(4500);
     },
     0, false},
    {"Exit", [] { MenuCommand(2500, CmdExit); }, 0, true},
    {"CloseFromOutside", [] { CloseProgram(2500); }, 0, true},
    {"QuitFromOutside", [] { QuitFromOutside(2500, 3); }, 3, true},
    {"LeavingAfterWatchingWasOffAndOnAgain",
     [] {
         MenuCommand(2500, CmdActive);
         MenuCommand(3500, CmdActive);
         Sim::At(4500, [] { Sim::MoveCursor(320, 240); });
         CloseProgram(6500);
     },
     0, false},
    {"ExitWhileWatchingIsOff",
     [] {
         MenuCommand(2500, CmdActive);  // the hold is frozen, not given back
         MenuCommand(4500, CmdExit);
     },
     0, true},
};

class VisitEndTest : public ProgramEndTest, public testing::WithParamInterface<VisitEnd> {};

TEST_P(VisitEndTest, GivesTheFlagAndTheDisplayBackOnce) {
    for (const char* commandLine : {"Dozwell.exe", "Dozwell.exe -noshow"}) {
        SCOPED_TRACE(commandLine);
        SetUp();
        Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
        Sim::At(2100, [] {
            EXPECT_FALSE(Sim::SaverFlag());
            EXPECT_TRUE(Sim::DisplayKeptOn());
        });
        GetParam().schedule();
        EXPECT_EQ(RunProgram(commandLine), GetParam().exitCode);
        EXPECT_FALSE(Sim::TimedOut());
        EXPECT_TRUE(Sim::SaverFlag());
        EXPECT_FALSE(Sim::DisplayKeptOn());
        std::vector<std::string> expected = {SaverOff, KeepDisplayOn, SaverOn, EndDisplayRequest};
        if (GetParam().byTheExit) expected.push_back(SaverReadBack);
        EXPECT_EQ(Sim::CallsNamed(SaverCalls), expected);
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, VisitEndTest, testing::ValuesIn(VisitEnds),
                         [](const auto& info) { return std::string(info.param.name); });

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
    Sim::At(2500, [] { Sim::RefuseSaverSwitch(true); });  // the session was locked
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
        EXPECT_THAT(Named(visit(), {"Shell_NotifyIconA"}),
                    ElementsAre(Record("NIM_ADD", NowIcon), Record("NIM_MODIFY", NeverIcon),
                                Record("NIM_DELETE", NeverIcon)));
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

// A quit from outside leaves no dead permanent icon either.
TEST_F(ProgramEndTest, AQuitFromOutsideTakesThePermanentIconAlong) {
    QuitFromOutside(1500, 7);
    EXPECT_EQ(RunProgram(), 7);
    EXPECT_THAT(Sim::CallsNamed({"Shell_NotifyIconA"}),
                ElementsAre(Record("NIM_ADD", ActiveIcon), Record("NIM_MODIFY", ActiveIcon),
                            Record("NIM_DELETE", ActiveIcon)));
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

}  // namespace
