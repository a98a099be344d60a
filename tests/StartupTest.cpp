// The whole program on the simulated desktop: WinMain from start to exit,
// with the user's actions at explicit times on the virtual clock.
#include "ProgramRun.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "watch/Watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// ---- The "-noshow" switch ---------------------------------------------------------------

struct SwitchCase {
    // The whole line with the program's name still in front, since the switch is judged by how the
    // line ends.
    std::string commandLine;
    // True where the last seven characters spell -noshow in any letter case.
    bool hidden;
};

// GoogleTest finds this by the argument's type when it prints a parameter. Lines over 60
// characters are cut to their first 20, so the 5000-character cases don't flood the output.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << (c.commandLine.size() > 60 ? c.commandLine.substr(0, 20) + "..." : c.commandLine);
}

class NoShowSwitchTest : public testing::TestWithParam<SwitchCase> {};

// Covers both bounds of the match: lines shorter than the switch, and lines thousands of
// characters longer than it.
TEST_P(NoShowSwitchTest, ReadsOnlyTheEndOfTheLine) {
    // This suite does not derive from ProgramFixture, so it resets the simulated desktop itself.
    Sim::Reset();
    // An exact-size copy, so reading past its end is caught by the sanitizer.
    const std::string& line = GetParam().commandLine;
    std::vector<char> exact(line.begin(), line.end());
    // The iterators stop before the string's own terminator, so it is added by hand. For the empty
    // line it is the one element, and data() still points at a valid empty string.
    exact.push_back('\0');
    EXPECT_EQ(HasNoShowSwitch(exact.data()), GetParam().hidden) << line.size() << " characters";
}

// Nothing has to separate the switch from what is before it, so "Dozwell.exe-noshow" and a path
// ending in "launch-noshow" count as hidden. A single blank or tab behind it makes the last seven
// characters differ, so those lines don't. Tests are named by index because GoogleTest takes only
// letters, digits and underscores in a parameter's name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, NoShowSwitchTest,
    testing::Values(SwitchCase{.commandLine = "\"C:\\Tools\\Dozwell.exe\" -noshow", .hidden = true},
                    SwitchCase{.commandLine = "Dozwell.exe -NoShow", .hidden = true},
                    SwitchCase{.commandLine = "Dozwell.exe -NOSHOW", .hidden = true},
                    SwitchCase{.commandLine = "Dozwell.exe -nOsHoW", .hidden = true},
                    SwitchCase{.commandLine = "Dozwell.exe -noshow ", .hidden = false},
                    SwitchCase{.commandLine = "Dozwell.exe -noshow x", .hidden = false},
                    SwitchCase{.commandLine = "Dozwell.exe -noshow\t", .hidden = false},
                    SwitchCase{.commandLine = "Dozwell.exe-noshow", .hidden = true},
                    SwitchCase{.commandLine = "-noshow", .hidden = true},
                    SwitchCase{.commandLine = "noshow", .hidden = false},
                    SwitchCase{.commandLine = "", .hidden = false},
                    SwitchCase{.commandLine = "-nosho", .hidden = false},
                    SwitchCase{.commandLine = "x-noshox", .hidden = false},
                    SwitchCase{.commandLine = "Dozwell.exe", .hidden = false},
                    SwitchCase{.commandLine = "Dozwell.exe /noshow", .hidden = false},
                    SwitchCase{.commandLine = "C:\\bin\\launch-noshow", .hidden = true},
                    SwitchCase{.commandLine = std::string(5000, 'a') + " -noshow", .hidden = true},
                    SwitchCase{.commandLine = "-noshow" + std::string(5000, ' '), .hidden = false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return "Line" + std::to_string(info.index); });

// ---- WinMain's command line -----------------------------------------------------------------

struct TailCase {
    std::string commandLine;
    std::string tail;  // what WinMain gets: the end of the whole line
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << c.commandLine; }

class CommandTailTest : public testing::TestWithParam<TailCase> {};

// Checks both where the tail begins and what it holds: a copy of the right text would pass the
// second check but not the first.
TEST_P(CommandTailTest, SkipsTheProgramsNameAndTheBlanksBehindIt) {
    const std::string& line = GetParam().commandLine;
    std::vector<char> exact(line.begin(), line.end());
    exact.push_back('\0');
    // The distance expected below is the line's length less the tail's. For "Dozwell.exe -noshow"
    // that is 19 - 7 = 12, the first character behind the blank. The result points into exact,
    // which has to outlive it.
    const char* tail = CommandTail(exact.data());
    // A pointer into the line itself, as the entry code passes it on.
    EXPECT_EQ(tail - exact.data(), static_cast<std::ptrdiff_t>(line.size() - GetParam().tail.size()));
    EXPECT_STREQ(tail, GetParam().tail.c_str());
}

// Blanks are spaces and tabs, and the run of them behind the name is skipped whole. Blanks and
// quotes further on belong to the tail and stay in it. A quote that never closes makes the rest of
// the line part of the name, so the tail is empty. A line that starts with a blank has an empty
// name, and its tail starts at the first character that is not blank.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CommandTailTest,
    testing::Values(TailCase{.commandLine = "Dozwell.exe", .tail = ""},
                    TailCase{.commandLine = "Dozwell.exe -noshow", .tail = "-noshow"},
                    TailCase{.commandLine = "Dozwell.exe \t  -noshow x", .tail = "-noshow x"},
                    TailCase{.commandLine = "Dozwell.exe -noshow  ", .tail = "-noshow  "},
                    TailCase{.commandLine = "\"C:\\Program Files\\Dozwell.exe\" -noshow", .tail = "-noshow"},
                    TailCase{.commandLine = "\"C:\\Program Files\\Dozwell.exe\"", .tail = ""},
                    // A quote opens or closes a stretch with blanks anywhere in the name.
                    TailCase{.commandLine = "C:\\\"Program Files\"\\Dozwell.exe -noshow", .tail = "-noshow"},
                    TailCase{.commandLine = "\"C:\\Program Files\\Dozwell.exe", .tail = ""},
                    TailCase{.commandLine = "Dozwell.exe \"a b\"", .tail = "\"a b\""},
                    TailCase{.commandLine = "", .tail = ""}, TailCase{.commandLine = " -noshow", .tail = "-noshow"},
                    TailCase{.commandLine = "\t\t", .tail = ""}),
    [](const testing::TestParamInfo<TailCase>& info) { return "Line" + std::to_string(info.index); });

// ---- Runs of the program --------------------------------------------------------------------

using namespace ProgramRun;

class ProgramTest : public ProgramFixture {
protected:
    // The command line argument is null because the program asks GetCommandLineA for its line;
    // tests choose that line with Sim::SetCommandLine. The window stays hidden although
    // SW_SHOWDEFAULT is passed here. The call returns only when the program has ended, so
    // everything that is to happen during a run must be scheduled before it.
    static int Run() { return WinMain(Sim::Instance(), nullptr, nullptr, SW_SHOWDEFAULT); }
};

TEST_F(ProgramTest, StartsHiddenWithItsIconThenTicksEverySecond) {
    // Half a second past the third tick and before the fourth, which keeps the count exact: three
    // ticks with two GetSystemMetrics calls each give the 6 expected below.
    CloseProgram(3500);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Sim::TimedOut());
    // The match covers order and number as well: the timer is set once, after the window's
    // ShowWindow call, and killed once at the end.
    EXPECT_THAT(
        Sim::CallsNamed(
            {"RegisterClassExA", "CreateWindowExA", "ShowWindow", "SetTimer", "InitCommonControls", "KillTimer"}),
        // The record's own size: 48 bytes in the 32-bit exe.
        ElementsAre("RegisterClassExA({" + std::to_string(sizeof(WNDCLASSEXA)) +
                        ", 0, 0, 0, instance, icon 1000, cursor, brush, menu 100, \"Dozwell\", small icon 1000})",
                    "CreateWindowExA(0xa0, \"Dozwell\", \"Dozwell\", 0x0, 0, 0, 0, 0, NULL, NULL, "
                    "instance, NULL)",
                    "ShowWindow(Dozwell, SW_HIDE)", "SetTimer(Dozwell, 1, 1000, NULL)", "InitCommonControls()",
                    "KillTimer(Dozwell, 1)"));
    // Ticks at 1, 2 and 3 seconds, each reading the screen once.
    EXPECT_EQ(Sim::CallsNamed({"GetSystemMetrics"}).size(), 6u);
    EXPECT_THAT(Sim::CallsNamed({"LoadCursorA", "GetStockObject"}),
                ElementsAre("LoadCursorA(NULL, IDC_ARROW)", "GetStockObject(WHITE_BRUSH)"));
    EXPECT_FALSE(Sim::IsVisible(MainWindow()));
}

// Before its first window the program says that it draws at the display's
// scale, as finely as the Windows it runs on lets it; it starts without.
TEST_F(ProgramTest, DeclaresItsDpiAwarenessBeforeItsFirstWindow) {
    struct Row {
        const char* windows;
        // Functions of user32.dll that the simulated Windows of this row does not have.
        std::vector<std::string> missing;
        // The calls expected before the class is registered. A look-up that finds nothing is in
        // the list too, as GetProcAddress is called all the same.
        std::vector<std::string> declaration;
        std::string awareness;
    };
    // The finest declaration is tried first, and each row takes one more function away. With both
    // gone the program makes two look-ups, declares nothing and still runs.
    const Row rows[] = {
        {.windows = "10 from 1703 on",
         .missing = {},
         .declaration = {"GetProcAddress(user32.dll, \"SetProcessDpiAwarenessContext\")",
                         "SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)"},
         .awareness = "per-monitor v2"},
        {.windows = "Vista to 10 before 1703",
         .missing = {"SetProcessDpiAwarenessContext"},
         .declaration = {"GetProcAddress(user32.dll, \"SetProcessDpiAwarenessContext\")",
                         "GetProcAddress(user32.dll, \"SetProcessDPIAware\")", "SetProcessDPIAware()"},
         .awareness = "system"},
        {.windows = "XP",
         .missing = {"SetProcessDpiAwarenessContext", "SetProcessDPIAware"},
         .declaration = {"GetProcAddress(user32.dll, \"SetProcessDpiAwarenessContext\")",
                         "GetProcAddress(user32.dll, \"SetProcessDPIAware\")"},
         .awareness = ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.windows);
        // GoogleTest calls SetUp once for the whole test, so each row calls it again to start from
        // a fresh desktop and program. What the row changes has to come after it.
        SetUp();
        for (const std::string& name : row.missing) Sim::LackUser32Function(name);
        CloseProgram(1500);
        EXPECT_EQ(Run(), 0);
        // The class comes before the window.
        const std::vector<std::string> calls = Sim::CallsNamed(
            {"GetProcAddress", "SetProcessDpiAwarenessContext", "SetProcessDPIAware", "RegisterClassExA"});
        // Iterator arithmetic takes a signed offset, while size() is unsigned.
        const auto declared = static_cast<std::ptrdiff_t>(row.declaration.size());
        // An assertion that stops the test, because the lines below read calls up to and including
        // the index declaration.size(). In the first row that is calls[2], which must be the class
        // registration.
        ASSERT_GT(calls.size(), row.declaration.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + declared), row.declaration);
        EXPECT_THAT(calls[row.declaration.size()], testing::StartsWith("RegisterClassExA("));
        EXPECT_EQ(Sim::DpiAwareness(), row.awareness);
        EXPECT_FALSE(Sim::TimedOut());
    }
}

TEST_F(ProgramTest, CreationPreparesTheIconBeforeReadingTheSettings) {
    // Ends before the first tick at 1000, so no call of the watcher's gets into the list.
    CloseProgram(500);
    Run();
    // The command line is read first because the switch decides whether an icon is added at all.
    // The icon goes up before the key is opened, so a stored value cannot influence how it first
    // looks. The delete at the end names the same window and icon id as the add.
    EXPECT_THAT(Sim::CallsNamed({"GetCommandLineA", "Shell_NotifyIconA", "RegOpenKeyExA", "SetTimer"}),
                ElementsAre("GetCommandLineA()",
                            "Shell_NotifyIconA(NIM_ADD, {88, Dozwell, 1, 7, 1024, icon 1005, \"Dozwell Active\"})",
                            testing::StartsWith("RegOpenKeyExA("), "SetTimer(Dozwell, 1, 1000, NULL)",
                            "Shell_NotifyIconA(NIM_DELETE, {88, Dozwell, 1, 7, 1024, icon 1005, "
                            "\"Dozwell Active\"})"));
}

TEST_F(ProgramTest, TenSecondsWithTheStoredCorners) {
    StoreSettings({BottomLeft, TopRight, 5, 0});
    // With the stored size 5, (2, 477) lies in the bottom left corner of the 640 x 480 screen. The
    // ticks at 2 s and 3 s count the dwell to 2, which starts the saver; the tick at 4 s is still
    // in the corner but must not start it again.
    Sim::At(1500, [] { Sim::MoveCursor(2, 477); });  // Sleep Now, the stored one
    Sim::At(4500, [] { Sim::MoveCursor(320, 240); });
    // Four rows below the top, so this point is in the corner with the stored size 5 but would be
    // missed with the default 3. The tick at 6 s is the first to see it there.
    Sim::At(5500, [] { Sim::MoveCursor(636, 4); });  // Sleep Never
    Sim::At(8500, [] { Sim::MoveCursor(320, 240); });
    // Events run by their time, not by the order of these lines: this one falls between the ticks
    // at 7 s and 8 s or beside the first, well inside the Sleep Never visit that began at 6 s.
    Sim::At(7000, [] { EXPECT_FALSE(Sim::SaverFlag()); });
    CloseProgram(10000);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Sim::SaverStarts(), 1);  // at 3 s, the second tick in the corner
    EXPECT_TRUE(Sim::SaverFlag());     // given back at 9 s
    EXPECT_EQ(Sim::Now(), 10000u);
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

TEST_F(ProgramTest, LaunchStartOneStartsTheSaverDuringCreationOnly) {
    // Only exactly 1 starts the saver; 2 and -1 behave like 0, so the value is not read as a plain
    // true or false.
    for (const auto& [launch, starts] : std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {2, 0}, {-1, 0}}) {
        SCOPED_TRACE("LaunchStart " + std::to_string(launch));
        SetUp();
        StoreSettings({TopLeft, BottomRight, 3, launch});
        // At 1 ms the window exists but no tick has come, so a start counted here was made during
        // creation. It must leave the watcher's own state at zero, so that a later corner visit
        // counts its dwell from the beginning.
        Sim::At(1, [starts = starts] {
            EXPECT_EQ(Sim::SaverStarts(), starts);  // before the first tick
            EXPECT_EQ(DwellTicks, 0);
            EXPECT_EQ(SaverLaunched, 0);
        });
        // Leaves room for several ticks, after which the number of starts must still be the one
        // seen at 1 ms.
        CloseProgram(5000);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(Sim::SaverStarts(), starts);
    }
}

TEST_F(ProgramTest, HiddenIconNeedsNoShellAtStart) {
    Sim::SetCommandLine("Dozwell.exe -NoShow");
    // A start that tried to add the icon would be refused here, and the attempt would show up in
    // the call list checked below.
    Sim::RefuseShell(true);
    CloseProgram(500);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(IconHidden, 1);
    EXPECT_THAT(Sim::MessageBoxes(), IsEmpty());
    // Closed before any visit: no icon to add, and none to take back.
    EXPECT_THAT(Sim::CallsNamed({"Shell_NotifyIconA"}), IsEmpty());
}

TEST_F(ProgramTest, WindowThatCannotBeCreatedEndsAtOnceWithAnError) {
    // No close is scheduled in this test. If the program went on into its message loop, nothing
    // would end the run but the simulator's own limit, which is why TimedOut is checked as well as
    // the exit code.
    Sim::FailClassRegistration(true);
    EXPECT_NE(Run(), 0);
    EXPECT_FALSE(Sim::TimedOut());
    EXPECT_THAT(Sim::CallsNamed({"SetTimer", "GetMessageA"}), IsEmpty());
}

TEST_F(ProgramTest, EveryTimerIdReachesTheWatcher) {
    // At 300 ms the program's own timer has not fired yet, so the three messages sent here are the
    // first ticks the watcher sees.
    Sim::At(300, [] {
        // Empties the call log, so that the GetCursorPos count below covers these three messages
        // alone.
        Sim::TakeCalls();
        Sim::MoveCursor(0, 0);
        // The top left is the default Sleep Now corner. The first message brings DwellTicks to 1,
        // the second to 2 and starts the saver, and the third leaves it at 2, whatever id each
        // carries.
        for (WPARAM id : {WPARAM{0}, WPARAM{1}, WPARAM{77}}) SendMessageA(MainWindow(), WM_TIMER, id, 0);
        EXPECT_EQ(Sim::CallsNamed({"GetCursorPos"}).size(), 3u);
        EXPECT_EQ(DwellTicks, 2);
    });
    CloseProgram(500);
    Run();
    EXPECT_EQ(Sim::SaverStarts(), 1);
}

TEST_F(ProgramTest, UnhandledMessagesGoToTheDefaultHandlingUnchanged) {
    Sim::At(300, [] {
        // A result the window procedure would hardly give by itself, so getting 77 back shows that
        // the default handling's result is passed on.
        Sim::SetDefWindowProcResult(77);
        for (UINT message : {MenuDismissMessage, UINT{WM_USER + 3}, UINT{0x0020}}) {
            Sim::TakeCalls();
            // The wParam has its top bit set and the lParam is negative, so a wrong sign extension
            // or a narrowing on the way would change the logged text. 0xABCD1234 is 2882343476 in
            // decimal.
            EXPECT_EQ(MainWndProc(MainWindow(), message, 0xABCD1234, -5), 77);
            EXPECT_THAT(Sim::TakeCalls(),
                        ElementsAre("DefWindowProcA(Dozwell, " + std::to_string(message) + ", 2882343476, -5)"));
        }
        // Put back before the run goes on, since the program's later messages reach the same
        // default handling.
        Sim::SetDefWindowProcResult(0);
    });
    CloseProgram(500);
    Run();
}

TEST_F(ProgramTest, CloseFromOutsideRemovesTheIconAndEndsWithZero) {
    // The two lines differ in when the icon is there: from creation without the switch, from the
    // visit's first tick at 2 s with it. Closing at 2.5 s, in the middle of the visit, leaves an
    // icon to remove in both.
    for (const char* commandLine : {"Dozwell.exe", "Dozwell.exe -noshow"}) {
        SCOPED_TRACE(commandLine);
        SetUp();
        Sim::SetCommandLine(commandLine);
        Sim::At(1500, [] { Sim::MoveCursor(639, 479); });  // with -noshow the watcher adds the icon
        CloseProgram(2500);
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Sim::IsWindow(MainWindow()));
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
        // Contains rather than the full list, because the calls before the delete differ between
        // the two command lines.
        EXPECT_THAT(Sim::CallsNamed({"Shell_NotifyIconA"}),
                    Contains(testing::StartsWith("Shell_NotifyIconA(NIM_DELETE")));
        EXPECT_TRUE(Sim::SaverFlag());  // held off in the corner, given back at exit
        EXPECT_FALSE(Sim::DisplayKeptOn());
    }
}

TEST_F(ProgramTest, QuitPostedFromOutsideGivesItsCode) {
    // WM_QUIT ends the message loop without a close or destroy of the window, and its wParam
    // becomes the exit code. The timer therefore has to be killed on this way out as well, which
    // the last check looks for.
    Sim::At(1500, [] { PostMessageA(nullptr, WM_QUIT, 7, 0); });
    EXPECT_EQ(Run(), 7);
    EXPECT_EQ(Sim::Now(), 1500u);
    EXPECT_THAT(Sim::CallsNamed({"KillTimer"}), ElementsAre("KillTimer(Dozwell, 1)"));
}

// ---- The shell restarting ---------------------------------------------------------------------

TEST_F(ProgramTest, ShellRestartBringsThePermanentIconBackAsItStands) {
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    Sim::At(2500, [] {
        // Makes the tip disagree with the icon, which the tick at 2 s set to NeverIcon. Only a
        // program that adds its kept record again, and does not build a new one, brings back this
        // pair.
        SetTrayTip("Dozwell Inactive");  // the record as it stands, whatever set it
        Sim::RestartShell();
        // Still empty here, because the program takes the restart notice only when this callback
        // has returned to its message loop.
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    });
    // Before the tick at 3 s, so it is the notice that brought the icon back and not the watcher.
    Sim::At(2600, [] {
        ASSERT_EQ(Sim::TrayIcons().size(), 1u);
        EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
        EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Inactive");
        EXPECT_EQ(Sim::TrayIcons()[0].callbackMessage, TrayCallbackMessage);
    });
    CloseProgram(3000);
    EXPECT_EQ(Run(), 0);
}

// Elevated, the program hears the unelevated shell's restart only through
// the message filter: its window's from Windows 7 on, the process's on Vista;
// where neither function is there it still runs.
TEST_F(ProgramTest, ShellRestartReachesAnElevatedProgramThroughTheMessageFilter) {
    // Registering the same name gives the same message id as the program gets, so the expected
    // calls can spell it out. It is fetched once, before the rows reset the desktop.
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    const std::string lookUp = "GetModuleHandleA(\"user32.dll\")";
    const std::string windowFilter = "ChangeWindowMessageFilterEx(Dozwell, " + std::to_string(taskbarCreated) +
                                     ", MSGFLT_ALLOW, NULL)";
    const std::string processFilter = "ChangeWindowMessageFilter(" + std::to_string(taskbarCreated) + ", MSGFLT_ADD)";
    struct Row {
        const char* name;
        bool elevated;
        std::vector<std::string> lacks;  // of user32.dll's functions
        bool iconBack;
        std::vector<std::string> filterCalls;  // after the DPI declaration's look-up
    };
    // The window's filter is looked up first and the process's only if that is missing. The
    // program makes the same look-ups whether or not it is elevated, so the last two rows differ
    // only in whether the notice arrives: unelevated, it needs no filter.
    const Row rows[] = {
        {.name = "elevated",
         .elevated = true,
         .lacks = {},
         .iconBack = true,
         .filterCalls = {lookUp, "GetProcAddress(user32.dll, \"ChangeWindowMessageFilterEx\")", windowFilter}},
        {.name = "elevated on Vista",
         .elevated = true,
         .lacks = {"ChangeWindowMessageFilterEx"},
         .iconBack = true,
         .filterCalls = {lookUp, "GetProcAddress(user32.dll, \"ChangeWindowMessageFilterEx\")", lookUp,
                         "GetProcAddress(user32.dll, \"ChangeWindowMessageFilter\")", processFilter}},
        {.name = "elevated, with neither filter",
         .elevated = true,
         .lacks = {"ChangeWindowMessageFilterEx", "ChangeWindowMessageFilter"},
         .iconBack = false,
         .filterCalls = {lookUp, "GetProcAddress(user32.dll, \"ChangeWindowMessageFilterEx\")", lookUp,
                         "GetProcAddress(user32.dll, \"ChangeWindowMessageFilter\")"}},
        {.name = "not elevated, with neither filter",
         .elevated = false,
         .lacks = {"ChangeWindowMessageFilterEx", "ChangeWindowMessageFilter"},
         .iconBack = true,
         .filterCalls = {lookUp, "GetProcAddress(user32.dll, \"ChangeWindowMessageFilterEx\")", lookUp,
                         "GetProcAddress(user32.dll, \"ChangeWindowMessageFilter\")"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Sim::RunElevated(row.elevated);
        for (const std::string& function : row.lacks) Sim::LackUser32Function(function);
        Sim::At(1500, [] { Sim::RestartShell(); });
        // Sampled during the run and checked after it, because the exit removes the icon either
        // way.
        bool iconBack = false;
        Sim::At(1600, [&] { iconBack = Sim::TrayIcons().size() == 1; });
        CloseProgram(2500);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(iconBack, row.iconBack);
        // One look-up for the DPI declaration is enough here, as no row takes that function away;
        // the declaration itself is not among the names asked for below. ShowWindow closes the
        // list to pin the filter calls before it.
        std::vector<std::string> expected = {lookUp, "GetProcAddress(user32.dll, \"SetProcessDpiAwarenessContext\")"};
        expected.insert(expected.end(), row.filterCalls.begin(), row.filterCalls.end());
        expected.push_back("ShowWindow(Dozwell, SW_HIDE)");
        EXPECT_EQ(Sim::CallsNamed({"GetModuleHandleA", "GetProcAddress", "ChangeWindowMessageFilterEx",
                                   "ChangeWindowMessageFilter", "ShowWindow"}),
                  expected);
    }
}

TEST_F(ProgramTest, ShellRestartBringsAHiddenIconBackOnlyDuringAVisit) {
    Sim::SetCommandLine("Dozwell.exe -noshow");
    // The tick at 2 s finds the cursor in the Sleep Never corner and adds the icon, so the restart
    // at 2.5 s takes away an icon that is showing.
    Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
    Sim::At(2500, [] { Sim::RestartShell(); });
    Sim::At(2600, [] {
        ASSERT_EQ(Sim::TrayIcons().size(), 1u);
        EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
    });
    // The tick at 4 s ends the visit and removes the icon, so the second restart at 4.5 s finds
    // none.
    Sim::At(3500, [] { Sim::MoveCursor(320, 240); });
    // Between visits there is no icon to bring back; the next visit adds it.
    Sim::At(4500, [] { Sim::RestartShell(); });
    Sim::At(4600, [] { EXPECT_THAT(Sim::TrayIcons(), IsEmpty()); });
    // The tick at 5 s starts a visit in the other corner. The check at 5.1 s sees its icon, and
    // the close follows before another tick.
    Sim::At(4700, [] { Sim::MoveCursor(0, 0); });
    Sim::At(5100, [] { EXPECT_EQ(Sim::TrayIcons().size(), 1u); });
    CloseProgram(5200);
    EXPECT_EQ(Run(), 0);
    EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
}

// Two restart notices before the program takes the first: the second finds
// the icon back already, and the refused add does not make it count as gone;
// so a quit from outside still takes it along.
TEST_F(ProgramTest, ASecondRestartNoticeFindsTheIconBackAndItStillGoesWithTheProgram) {
    for (const char* commandLine : {"Dozwell.exe", "Dozwell.exe -noshow"}) {
        SCOPED_TRACE(commandLine);
        SetUp();
        Sim::SetCommandLine(commandLine);
        Sim::At(1500, [] { Sim::MoveCursor(639, 479); });  // a hidden icon shows only during a visit
        // Both restarts happen inside one callback, so their two notices are waiting together when
        // the message loop runs again.
        Sim::At(2500, [] {
            Sim::RestartShell();
            Sim::RestartShell();
        });
        // Taken at 2.6 s, before the next tick, and kept for the checks after the run, when the
        // icon must be gone.
        std::vector<Sim::TrayEntry> shown;
        Sim::At(2600, [&] { shown = Sim::TrayIcons(); });
        QuitFromOutside(2700, 0);
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, NeverIcon);
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

// Elevated where the message filter is missing, the program never hears of
// the restart: the delete at the visit's end fails on an icon the shell no
// longer has, and the next visit must add the icon, not modify it.
TEST_F(ProgramTest, AHiddenIconLostInAnUnheardRestartComesBackWithTheNextVisit) {
    struct Row {
        const char* name;
        // Schedules events rather than acting at once, so it has to be called before Run.
        std::function<void()> nextVisit;  // from 4.5 s, after the lost icon's visit and a tick in neither corner
        int icon;                         // shown at 6.1 s
    };
    // In the first two rows the tick at 5 s must add the icon. In the third that add is refused,
    // so the tick at 6 s, now in the other corner, must add again; a modify would fail because the
    // shell holds no icon.
    const Row rows[] = {
        {.name = "the other corner",
         .nextVisit = [] { Sim::At(4500, [] { Sim::MoveCursor(0, 0); }); },
         .icon = NowIcon},
        {.name = "the same corner",
         .nextVisit = [] { Sim::At(4500, [] { Sim::MoveCursor(639, 479); }); },
         .icon = NeverIcon},
        {.name = "its add refused, then the other corner",
         .nextVisit =
             [] {
                 Sim::At(4500, [] {
                     Sim::MoveCursor(639, 479);
                     Sim::RefuseShell(true);
                 });
                 Sim::At(5500, [] {
                     Sim::RefuseShell(false);
                     Sim::MoveCursor(0, 0);
                 });
             },
         .icon = NowIcon},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Sim::SetCommandLine("Dozwell.exe -noshow");
        // This and the next line belong together: an unelevated program would get the notice
        // without a filter, and an elevated one would get it through the filter.
        Sim::RunElevated(true);
        Sim::LackMessageFilter(true);
        // The tick at 2 s adds the icon, the restart at 2.5 s loses it, and the tick at 4 s, with
        // the cursor in the middle, makes the delete that fails.
        Sim::At(1500, [] { Sim::MoveCursor(639, 479); });
        Sim::At(2500, [] { Sim::RestartShell(); });
        Sim::At(3500, [] { Sim::MoveCursor(320, 240); });
        row.nextVisit();
        std::vector<Sim::TrayEntry> shown;
        // Just after the tick at 6 s, the first at which the third row can have its icon back.
        Sim::At(6100, [&] { shown = Sim::TrayIcons(); });
        CloseProgram(6200);
        EXPECT_EQ(Run(), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, row.icon);
        // The icon that came back counts as present again, so the close takes it along.
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

}  // namespace
