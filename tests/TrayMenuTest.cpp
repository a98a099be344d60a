// The tray icon's menu and commands while the program runs: the Active item's
// check mark, switching watching off and on, Exit, the events and commands
// that do nothing, and the one Settings dialog that a further opening brings
// to the front.
#include "ProgramRun.h"
#include "settings/SettingsDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using namespace ProgramRun;

namespace {

// A test with several rows calls SetUp again at the head of each row, before anything is
// scheduled, so that the row starts from a fresh program and clock instead of from what the row
// before it left behind.
class TrayMenuTest : public ProgramFixture {};

// Only the message, the picture and the tip vary between the tray calls expected here; the rest of
// the text is fixed. The 1024 in it is the callback message, the same number that TrayRightClick
// posts to the window.
std::string Record(const char* message, int icon, const char* tip) {
    return std::string("Shell_NotifyIconA(") + message + ", {88, Dozwell, 1, 7, 1024, icon " + std::to_string(icon) +
           ", \"" + tip + "\"})";
}

// Gives the text of one call that marks or unmarks the Active item; 104 is that item's command
// number, as the WM_COMMAND after its choice shows.
std::string Check(const char* state) {
    return std::string("CheckMenuItem(menu 100/0, 104, MF_BYCOMMAND | ") + state + ")";
}

// The menu opens at the cursor, and 320, 240 is where the cursor stands on the 640 x 480 screen in
// a run that does not move it.
const std::string TrackAtCentre = "TrackPopupMenu(menu 100/0, 0, 320, 240, 0, Dozwell, NULL)";
// A tray event is a posted message: wParam holds the icon's id, and the low word of lParam the
// mouse message, here 517, which is WM_RBUTTONUP.
const std::string TrayRightClick = "PostMessageA(Dozwell, 1024, 1, 517)";
const std::string DismissPosted = "PostMessageA(Dozwell, 1025, 0, 0)";
const std::string DismissDefault = "DefWindowProcA(Dozwell, 1025, 0, 0)";

// ---- The menu ----------------------------------------------------------------------------

TEST_F(TrayMenuTest, TheFirstRightClickShowsTheActiveItemChecked) {
    // The starting values are the opposite of what is expected, or empty, so that a scheduled
    // action that did not run fails the test.
    bool checkedBefore = true;
    HMENU open = nullptr;
    POINT position = {};
    std::vector<Sim::MenuItemState> items;
    std::vector<std::string> calls;
    // The cursor has to be moved before the click, because the menu takes its place from
    // GetCursorPos as it opens.
    Sim::At(1400, [&] {
        checkedBefore = Sim::MenuItemChecked(TrayPopup, CmdActive);
        Sim::MoveCursor(100, 200);
    });
    // The window opens a millisecond before the click, so that the posted click is in the list. It
    // closes after the dismissal at 1600 but before the tick at 2000, whose calls would otherwise
    // mix in.
    RecordCalls(1499, 1700, calls);
    RightClick(1500);
    // TrackPopupMenu does not return while the menu is open, so the look at it has to be an action
    // scheduled for that time. It reads the state first, since dismissing the menu ends it.
    Sim::At(1600, [&] {
        open = Sim::OpenMenu();
        position = Sim::OpenMenuPosition();
        items = Sim::MenuItems(open);
        Sim::DismissMenu();
    });
    // Schedules the end of the run, and so has to stand before RunProgram, which returns when the
    // program has ended.
    CloseProgram(2500);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(checkedBefore);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open, TrayPopup);
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(position.y, 200);
    // Collects the ids of all the checked items, so that a second check mark in the menu fails the
    // test just as a missing one does.
    std::vector<UINT> checked;
    for (const Sim::MenuItemState& item : items)
        if (item.checked) checked.push_back(item.id);
    EXPECT_THAT(checked, ElementsAre(CmdActive));
    // The order matters to Windows: a tray menu whose window is not in the foreground can stay
    // open when the user clicks elsewhere, so SetForegroundWindow comes before TrackPopupMenu and
    // a message is posted after it. The check mark is set after the call of TrackPopupMenu, that
    // is, while the menu opens.
    EXPECT_THAT(Named(calls, {"SetForegroundWindow", "GetCursorPos", "TrackPopupMenu", "CheckMenuItem", "PostMessageA",
                              "DefWindowProcA"}),
                ElementsAre(TrayRightClick, "SetForegroundWindow(Dozwell)", "GetCursorPos()",
                            "TrackPopupMenu(menu 100/0, 0, 100, 200, 0, Dozwell, NULL)", Check("MF_CHECKED"),
                            DismissPosted, DismissDefault));
}

// Chosen or dismissed, the menu posts MenuDismissMessage after it closes,
// and nobody but the default handling takes it.
TEST_F(TrayMenuTest, AfterEveryMenuTheDismissMessageReachesTheDefaultHandling) {
    struct Row {
        const char* name;
        std::function<void()> close;
        std::vector<std::string> calls;
    };
    // A posted message shows twice in the list, once when it is posted and again when a loop hands
    // it on, so the order of posting and the order of arrival can be told apart.
    const std::string rightClickDispatched = "DispatchMessageA(Dozwell, 1024, 1, 517)";
    const std::string dismissDispatched = "DispatchMessageA(Dozwell, 1025, 0, 0)";
    // When an item is chosen, its WM_COMMAND is already queued when TrackPopupMenu returns, and
    // the program posts its dismiss message after that. So the command with 104 is dispatched
    // first and the dismiss message second, although the program's post is listed before both.
    const Row rows[] = {
        {.name = "dismissed",
         .close = [] { Sim::DismissMenu(); },
         .calls = {TrayRightClick, rightClickDispatched, TrackAtCentre, DismissPosted, dismissDispatched,
                   DismissDefault}},
        {.name = "Active chosen",
         .close = [] { Sim::ChooseMenuItem(CmdActive); },
         .calls = {TrayRightClick, rightClickDispatched, TrackAtCentre, DismissPosted,
                   "DispatchMessageA(Dozwell, WM_COMMAND, 104, 0)", dismissDispatched, DismissDefault}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        std::vector<std::string> calls;
        RecordCalls(1499, 1700, calls);
        RightClick(1500);
        Sim::At(1600, row.close);
        CloseProgram(2500);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(Named(calls, {"TrackPopupMenu", "PostMessageA", "DispatchMessageA", "DefWindowProcA"}), row.calls);
    }
}

TEST_F(TrayMenuTest, TicksGoOnWhileTheMenuIsOpen) {
    // -1 also stands for a menu that was not open at 3500, which keeps that failure apart from 0,
    // no start.
    int startsWhileOpen = -1;
    RightClick(1500);
    Sim::At(1600, [] { Sim::MoveCursor(0, 0); });  // the Sleep Now corner
    // Ticks fall on whole seconds. The cursor is in the corner from 1600, so the tick at 2000 is
    // the first of the visit and the one at 3000 starts the screen saver: one start by 3500, with
    // both ticks handled inside the menu's loop.
    Sim::At(3500, [&] { startsWhileOpen = Sim::OpenMenu() ? Sim::SaverStarts() : -1; });
    Sim::At(3600, [] { Sim::DismissMenu(); });
    CloseProgram(4500);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(startsWhileOpen, 1);
}

// ---- Active ------------------------------------------------------------------------------------

// Switched off and on during a Sleep Never visit: only Active, the check
// mark, the tip and the image change; the watcher keeps the screen saver off.
TEST_F(TrayMenuTest, ActiveSwitchesWatchingOffAndOn) {
    // The fields down to checks give the time and the expected outcome; calls and those below it
    // are filled in while the program runs.
    struct Toggle {
        DWORD at;
        std::int32_t active;
        const char* tip;
        int icon;
        std::vector<std::string> checks;  // the opening's, then the toggle's
        std::vector<std::string> calls;
        bool checked = false;
        Sim::TrayEntry shown = {};
        std::int32_t suppressed = -1;
        bool flag = true;
    };
    // The scheduled actions keep references to these elements, so the vector must not grow once
    // they are set up. The first toggle has two check calls: the opening marks the item because
    // Active is 1, and the choice unmarks it. The second has one, made as the choice switches
    // watching on.
    std::vector<Toggle> toggles = {
        {.at = 1500,
         .active = 0,
         .tip = "Dozwell Inactive",
         .icon = InactiveIcon,
         .checks = {Check("MF_CHECKED"), Check("MF_UNCHECKED")},
         .calls = {}},
        {.at = 2500,
         .active = 1,
         .tip = "Dozwell Active",
         .icon = ActiveIcon,
         .checks = {Check("MF_CHECKED")},
         .calls = {}},
    };
    std::vector<std::string> inactiveTick;
    Sim::At(500, [] { Sim::MoveCursor(639, 479); });  // the Sleep Never corner, entered at the tick at 1000
    for (Toggle& toggle : toggles) {
        // MenuCommand clicks at the given time and chooses 100 ms later, so the toggle is over 200
        // ms after the click. No tick falls within 1499 to 1700 or 2499 to 2700, which leaves just
        // the toggle's own calls in the list.
        RecordCalls(toggle.at - 1, toggle.at + 200, toggle.calls);
        MenuCommand(toggle.at, CmdActive);
        Sim::At(toggle.at + 200, [&toggle] {
            toggle.checked = Sim::MenuItemChecked(TrayPopup, CmdActive);
            toggle.shown = Sim::TrayIcons().at(0);
            toggle.suppressed = SaverSuppressed;
            toggle.flag = Sim::SaverFlag();
        });
    }
    // Spans the one tick at 2000, between the two toggles.
    RecordCalls(1800, 2100, inactiveTick);
    // The cursor leaves at 3500 so that the tick at 4000 can give the flag back before the program
    // closes at 4500.
    Sim::At(3500, [] { Sim::MoveCursor(320, 240); });
    CloseProgram(4500);

    EXPECT_EQ(RunProgram(), 0);
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE("toggle at " + std::to_string(toggle.at));
        EXPECT_EQ(toggle.checked, toggle.active == 1);
        EXPECT_EQ(toggle.shown.tip, toggle.tip);
        EXPECT_EQ(toggle.shown.icon, toggle.icon);
        EXPECT_THAT(Named(toggle.calls, {"CheckMenuItem"}), ElementsAreArray(toggle.checks));
        EXPECT_THAT(Named(toggle.calls, {"Shell_NotifyIconA"}),
                    ElementsAre(Record("NIM_MODIFY", toggle.icon, toggle.tip)));
        // Switching watching off in the middle of a visit does not end the visit: the flag stays
        // held off, with SaverSuppressed at 1, until a tick with watching on finds the cursor
        // outside.
        EXPECT_THAT(Named(toggle.calls, {"SystemParametersInfoA"}), IsEmpty());
        EXPECT_EQ(toggle.suppressed, 1);
        EXPECT_FALSE(toggle.flag);
    }
    EXPECT_EQ(Active, 1);
    // The tick at 2000 left the corners alone and kept the icon as it stands.
    EXPECT_THAT(ProgramCalls(inactiveTick), ElementsAre(Record("NIM_MODIFY", InactiveIcon, "Dozwell Inactive")));
    EXPECT_TRUE(Sim::SaverFlag());                       // given back after the visit
}

// The menu can be reached without an icon in the tray, because the click is a message posted to
// the window. The choice then leaves Active and the check mark as they are.
TEST_F(TrayMenuTest, WithTheNoShowSwitchActiveDoesNothing) {
    std::vector<std::string> calls;
    bool checked = false;
    RecordCalls(1499, 1700, calls);
    MenuCommand(1500, CmdActive);
    Sim::At(1700, [&] { checked = Sim::MenuItemChecked(TrayPopup, CmdActive); });
    CloseProgram(2500);

    EXPECT_EQ(RunProgram("Dozwell.exe -noshow"), 0);
    EXPECT_EQ(Active, 1);
    EXPECT_TRUE(checked);
    // This one call comes from the opening of the menu; a toggle would add one with MF_UNCHECKED.
    EXPECT_THAT(Named(calls, {"CheckMenuItem"}), ElementsAre(Check("MF_CHECKED")));
    // Holds because no tick falls before 1700: at a tick the watcher makes tray calls of its own
    // even for a hidden icon.
    EXPECT_THAT(Named(calls, {"Shell_NotifyIconA", "LoadIconA"}), IsEmpty());
}

// ---- Exit ------------------------------------------------------------------------------------

TEST_F(TrayMenuTest, ExitEndsTheLoopTakingTheIconAlong) {
    struct Row {
        const char* commandLine;
        POINT cursor;
        std::vector<std::string> calls;
        std::size_t iconsLeft;
    };
    // NIM_DELETE is expected where an icon is there to take away. With -noshow and the cursor at
    // the centre there is none; with the cursor at 639, 479 the tick at 1000 has added one, so the
    // record still carries NeverIcon at the exit.
    const Row rows[] = {
        {.commandLine = "Dozwell.exe",
         .cursor = {320, 240},
         .calls = {Record("NIM_DELETE", ActiveIcon, "Dozwell Active"), "PostQuitMessage(0)"},
         .iconsLeft = 0},
        {.commandLine = "Dozwell.exe -noshow", .cursor = {320, 240}, .calls = {"PostQuitMessage(0)"}, .iconsLeft = 0},
        // The watcher shows the hidden icon for the visit; it goes when the program does.
        {.commandLine = "Dozwell.exe -noshow",
         .cursor = {639, 479},
         .calls = {Record("NIM_DELETE", NeverIcon, "Dozwell Active"), "PostQuitMessage(0)"},
         .iconsLeft = 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.commandLine) + " cursor " + std::to_string(row.cursor.x));
        SetUp();
        Sim::MoveCursor(row.cursor.x, row.cursor.y);
        // Empties the record just before the click, so that the calls looked at after the run are
        // those of the exit and not of the start.
        Sim::At(1499, [] { Sim::TakeCalls(); });
        MenuCommand(1500, CmdExit);
        EXPECT_EQ(RunProgram(row.commandLine), 0);
        // The item is chosen 100 ms after the click at 1500, and the loop ends at that same
        // moment.
        EXPECT_EQ(Sim::Now(), 1600u);
        // Exit quits the loop without destroying the window: DestroyWindow is asked for here but
        // stands in no row, and the window still exists after the run.
        EXPECT_EQ(Sim::CallsNamed({"Shell_NotifyIconA", "PostQuitMessage", "DestroyWindow"}), row.calls);
        EXPECT_EQ(Sim::TrayIcons().size(), row.iconsLeft);
        EXPECT_TRUE(Sim::IsWindow(MainWindow()));
    }
}

// ---- What does nothing, and what counts -----------------------------------------------------

TEST_F(TrayMenuTest, OtherMouseEventsOverTheIconDoNothing) {
    struct Row {
        UINT mouse;
        WORD highWord;
    };
    const Row rows[] = {
        {.mouse = WM_LBUTTONDOWN, .highWord = 0},
        {.mouse = WM_LBUTTONUP, .highWord = 0},
        {.mouse = WM_RBUTTONDOWN, .highWord = 0},
        {.mouse = WM_RBUTTONDBLCLK, .highWord = 0},
        {.mouse = WM_MOUSEMOVE, .highWord = 0},
        {.mouse = WM_MBUTTONDOWN, .highWord = 0},
        {.mouse = WM_MBUTTONUP, .highWord = 0},
        {.mouse = WM_MBUTTONDBLCLK, .highWord = 0},
        {.mouse = WM_LBUTTONUP, .highWord = WM_RBUTTONUP},
        {.mouse = WM_MOUSEMOVE, .highWord = WM_LBUTTONDBLCLK},  // the acting events in the high word only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mouse " + std::to_string(row.mouse) + ", high word " + std::to_string(row.highWord));
        SetUp();
        std::vector<std::string> calls;
        // Ends before the tick at 2000, whose NIM_MODIFY would otherwise be in the list.
        RecordCalls(1499, 1600, calls);
        TrayEvent(1500, row.mouse, row.highWord);
        CloseProgram(2500);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_THAT(ProgramCalls(calls), IsEmpty());
    }
}

TEST_F(TrayMenuTest, TheTwoActingEventsActWhateverTheHighWordAndIconId) {
    struct Row {
        UINT mouse;
        WORD highWord;
        WPARAM iconId;
        bool menu;
        std::vector<int> dialogs;
    };
    // The high word 0xABCD over WM_RBUTTONUP, 0x0205, makes an lParam of 0xABCD0205, so a
    // comparison of the whole lParam would miss the event. The icon id travels in wParam and plays
    // no part.
    const Row rows[] = {
        {.mouse = WM_RBUTTONUP, .highWord = 0xABCD, .iconId = 7, .menu = true, .dialogs = {}},
        {.mouse = WM_RBUTTONUP, .highWord = 0xFFFF, .iconId = 0, .menu = true, .dialogs = {}},
        {.mouse = WM_LBUTTONDBLCLK, .highWord = 1, .iconId = 0, .menu = false, .dialogs = {SettingsDialog}},
        {.mouse = WM_LBUTTONDBLCLK, .highWord = 0x8000, .iconId = 0x1234, .menu = false, .dialogs = {SettingsDialog}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mouse " + std::to_string(row.mouse) + ", high word " + std::to_string(row.highWord));
        SetUp();
        bool menu = false;
        std::vector<int> dialogs;
        TrayEvent(1500, row.mouse, row.highWord, row.iconId);
        // Reads both results before closing anything. A menu row has no dialog, hence the check of
        // TopDialog before the click.
        Sim::At(1600, [&] {
            menu = Sim::OpenMenu() != nullptr;
            dialogs = DialogTemplates();
            Sim::DismissMenu();
            if (Sim::TopDialog()) Sim::Click(Sim::TopDialog(), IDCANCEL);
        });
        CloseProgram(2500);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(menu, row.menu);
        EXPECT_EQ(dialogs, row.dialogs);
    }
}

TEST_F(TrayMenuTest, CommandsOutsideTheFourDoNothing) {
    // The last two carry a real command in the high word alone: MAKEWPARAM(100, CmdActive) is 104
    // * 65536 + 100 = 6815844, whose low word 100 is no command.
    const WPARAM commands[] = {0, 100, 105, 500, 0xFFFF, MAKEWPARAM(0, CmdExit), MAKEWPARAM(100, CmdActive)};
    for (const WPARAM command : commands) {
        SCOPED_TRACE("wParam " + std::to_string(command));
        SetUp();
        std::vector<std::string> calls;
        RecordCalls(1499, 1600, calls);
        Sim::At(1500, [=] { PostMessageA(MainWindow(), WM_COMMAND, command, 0); });
        CloseProgram(2500);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_THAT(ProgramCalls(calls), IsEmpty());
        EXPECT_EQ(Active, 1);
    }
}

TEST_F(TrayMenuTest, OnlyTheLowWordNamesTheCommand) {
    struct Row {
        WPARAM wParam;
        LPARAM lParam;
        std::int32_t active;
        std::vector<int> dialogs;
        DWORD end;  // when the program ended
    };
    // A choice from a menu arrives with a high word of 0, so these are posted directly to reach
    // other values. Exit then ends the program at 1500, before the action at 1600 can run, which
    // leaves its list of dialogs empty.
    const Row rows[] = {
        {.wParam = MAKEWPARAM(CmdActive, 0xFFFF), .lParam = 0, .active = 0, .dialogs = {}, .end = 2500},
        {.wParam = MAKEWPARAM(CmdAbout, 1), .lParam = 0x1234, .active = 1, .dialogs = {AboutDialog}, .end = 2500},
        {.wParam = MAKEWPARAM(CmdSettings, 0x8000), .lParam = 0, .active = 1, .dialogs = {SettingsDialog}, .end = 2500},
        {.wParam = MAKEWPARAM(CmdExit, 0xFFFF), .lParam = 0, .active = 1, .dialogs = {}, .end = 1500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("wParam " + std::to_string(row.wParam));
        SetUp();
        std::vector<int> dialogs;
        Sim::At(1500, [&] { PostMessageA(MainWindow(), WM_COMMAND, row.wParam, row.lParam); });
        Sim::At(1600, [&] {
            dialogs = DialogTemplates();
            // Closes the dialog so that the program is back in its main loop when the close at
            // 2500 comes.
            if (Sim::TopDialog()) Sim::PressKey(Sim::TopDialog(), VK_ESCAPE);
        });
        CloseProgram(2500);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(Active, row.active);
        EXPECT_EQ(dialogs, row.dialogs);
        EXPECT_EQ(Sim::Now(), row.end);
    }
}

// ---- Ending while a nested loop runs ------------------------------------------------------

// The window is closed from outside while the menu or a dialog is open: the
// loop gives way and the program ends with 0, nothing saved.
TEST_F(TrayMenuTest, ClosedFromOutsideWhileAMenuOrDialogIsOpen) {
    struct Row {
        const char* name;
        std::function<void()> open;
    };
    const Row rows[] = {
        {.name = "menu", .open = [] { RightClick(1500); }},
        {.name = "Settings", .open = [] { DoubleClick(1500); }},
        {.name = "About", .open = [] { MenuCommand(1500, CmdAbout); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        bool openBefore = false;
        row.open();
        // This look and the close both fall at 1700, and the look is scheduled first because
        // nothing would be open after the close. The About box, chosen at 1600, is open by then
        // too.
        Sim::At(1700, [&] { openBefore = Sim::OpenMenu() != nullptr || Sim::TopDialog() != nullptr; });
        CloseProgram(1700);
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_TRUE(openBefore);
        EXPECT_EQ(Sim::Now(), 1700u);
        EXPECT_EQ(Sim::OpenMenu(), nullptr);
        EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
        EXPECT_FALSE(Sim::KeyExists(SettingsKey));
        EXPECT_THAT(Sim::TrayIcons(), IsEmpty());
    }
}

// ---- One Settings dialog at a time ---------------------------------------------------------

// A further opening while the dialog is open brings that one to the front
// rather than opening a second over the same working copies.
TEST_F(TrayMenuTest, AFurtherOpeningBringsTheOpenSettingsDialogToTheFront) {
    struct Row {
        const char* name;
        std::function<void(DWORD)> first, second;
        std::vector<std::string> foregroundCalls;  // by the second opening
    };
    const auto doubleClick = [](DWORD when) { DoubleClick(when); };
    const auto menuSettings = [](DWORD when) { MenuCommand(when, CmdSettings); };
    // An opening from the menu brings the main window forward before the menu shows, and then the
    // open dialog. A double click goes straight to the dialog. How the first one was opened makes
    // no difference to these calls.
    const Row rows[] = {
        {.name = "double click twice",
         .first = doubleClick,
         .second = doubleClick,
         .foregroundCalls = {"SetForegroundWindow(dialog 500)"}},
        {.name = "double click, then the menu",
         .first = doubleClick,
         .second = menuSettings,
         .foregroundCalls = {"SetForegroundWindow(Dozwell)", "SetForegroundWindow(dialog 500)"}},
        {.name = "the menu, then a double click",
         .first = menuSettings,
         .second = doubleClick,
         .foregroundCalls = {"SetForegroundWindow(dialog 500)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        std::vector<std::string> second;
        std::vector<int> dialogs, afterOk, reopened;
        HWND foreground = nullptr, first = nullptr;
        row.first(1500);
        Sim::At(1700, [&] { first = Sim::TopDialog(); });
        RecordCalls(1799, 2000, second);
        row.second(1800);
        Sim::At(2000, [&] {
            dialogs = DialogTemplates();
            foreground = Sim::Foreground();
        });
        // Changes the open dialog after the second opening, so that the values stored at the end
        // show whose working copies were kept.
        ClickOnTop(2100, 561);
        ClickOnTop(2200, IDOK);
        Sim::At(2300, [&] { afterOk = DialogTemplates(); });
        DoubleClick(2500);  // and afterwards a new one opens
        Sim::At(2600, [&] { reopened = DialogTemplates(); });
        ClickOnTop(2700, IDCANCEL);
        CloseProgram(3000);

        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(dialogs, std::vector<int>{SettingsDialog});
        EXPECT_EQ(foreground, first);
        // DialogBoxParamA is in the filter but in no row, so a second dialog created in this
        // window would show up as an extra call.
        EXPECT_EQ(Named(second, {"SetForegroundWindow", "DialogBoxParamA"}), row.foregroundCalls);
        EXPECT_THAT(afterOk, IsEmpty());
        EXPECT_EQ(reopened, std::vector<int>{SettingsDialog});
        // Three openings, but two dialogs: the one at 1500 and the one at 2500.
        EXPECT_EQ(Sim::CallsNamed({"DialogBoxParamA"}).size(), 2u);
        // OK without a change stores TopLeft, BottomRight, 3, 0, so these values come from the
        // click at 2100; the dialog cancelled at 2700 leaves them alone.
        EXPECT_EQ(StoredSettings(), (Fields{TopRight, TopLeft, 3, 0}));
    }
}

// The About box's loop hands the tray's clicks on too: the menu opens over
// it, and its About item brings the open box to the front.
TEST_F(TrayMenuTest, AFurtherAboutBringsTheOpenBoxToTheFront) {
    HWND first = nullptr, foreground = nullptr;
    std::vector<int> dialogs, reopened;
    std::vector<std::string> second;
    MenuCommand(1500, CmdAbout);
    Sim::At(1700, [&] { first = Sim::TopDialog(); });
    RecordCalls(1799, 2000, second);
    MenuCommand(1800, CmdAbout);
    Sim::At(2000, [&] {
        dialogs = DialogTemplates();
        foreground = Sim::Foreground();
    });
    OnTopDialog(2100, [](HWND about) { Sim::PressKey(about, VK_ESCAPE); });
    MenuCommand(2300, CmdAbout);  // and afterwards a new one opens
    Sim::At(2500, [&] { reopened = DialogTemplates(); });
    OnTopDialog(2600, [](HWND about) { Sim::PressKey(about, VK_RETURN); });
    CloseProgram(3000);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(dialogs, std::vector<int>{AboutDialog});
    EXPECT_EQ(foreground, first);
    // The first call belongs to the opening of the menu; the second is made in place of a new
    // DialogBoxParamA.
    EXPECT_EQ(Named(second, {"SetForegroundWindow", "DialogBoxParamA"}),
              (std::vector<std::string>{"SetForegroundWindow(Dozwell)", "SetForegroundWindow(dialog 600)"}));
    EXPECT_EQ(reopened, std::vector<int>{AboutDialog});
    EXPECT_EQ(Sim::CallsNamed({"DialogBoxParamA"}).size(), 2u);
}

// While the Settings dialog is open the watcher runs on, and the About box
// still opens from the menu on top of it.
TEST_F(TrayMenuTest, WatcherAndAboutCarryOnWhileSettingsIsOpen) {
    bool flagWhileOpen = true;
    std::vector<int> settingsAlone, both, afterAbout, afterSettings;
    DoubleClick(1500);
    // The tick at 2000 sees this move from inside the dialog's loop, so the flag is already off
    // when it is read at 2100.
    Sim::At(1600, [] { Sim::MoveCursor(639, 479); });  // the Sleep Never corner
    Sim::At(2100, [&] {
        flagWhileOpen = Sim::SaverFlag();
        settingsAlone = DialogTemplates();
    });
    MenuCommand(2200, CmdAbout);
    Sim::At(2400, [&] { both = DialogTemplates(); });
    OnTopDialog(2500, [](HWND about) { Sim::PressKey(about, VK_RETURN); });
    Sim::At(2600, [&] { afterAbout = DialogTemplates(); });
    ClickOnTop(2700, IDOK);
    Sim::At(2800, [&] { afterSettings = DialogTemplates(); });
    // Leaves in time for the tick at 3000 to give the flag back before the close at 3500.
    Sim::At(2900, [] { Sim::MoveCursor(320, 240); });
    CloseProgram(3500);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(flagWhileOpen);
    EXPECT_EQ(settingsAlone, std::vector<int>{SettingsDialog});
    EXPECT_EQ(both, (std::vector<int>{SettingsDialog, AboutDialog}));
    EXPECT_EQ(afterAbout, std::vector<int>{SettingsDialog});
    EXPECT_THAT(afterSettings, IsEmpty());
    EXPECT_EQ(StoredSettings(), (Fields{TopLeft, BottomRight, 3, 0}));
    EXPECT_TRUE(Sim::SaverFlag());
}

// A Settings dialog that has ended but waits under an About box for its loop
// to resume is not the one to bring forward: a new opening opens a new one.
TEST_F(TrayMenuTest, AnEndedSettingsDialogUnderTheAboutBoxDoesNotBlockANewOne) {
    HWND ended = nullptr, reopened = nullptr;
    DoubleClick(1500);
    Sim::At(1600, [&] { ended = Sim::TopDialog(); });
    MenuCommand(2000, CmdAbout);
    // Clicks the window noted at 1600 rather than the top one, since the About box lies over it.
    // The dialog ends, but its DialogBoxParamA cannot return while the About box's loop, nested
    // inside it, still runs.
    Sim::At(2200, [&] { Sim::Click(ended, IDOK); });
    DoubleClick(2400);
    Sim::At(2500, [&] { reopened = Sim::TopDialog(); });
    // The three loops are nested, so they are closed from the inside out: the new Settings dialog,
    // then the About box, after which the first dialog's call can return.
    ClickOnTop(2600, IDCANCEL);
    OnTopDialog(2700, [](HWND about) { Sim::PressKey(about, VK_RETURN); });
    CloseProgram(3000);

    EXPECT_EQ(RunProgram(), 0);
    // A null handle would also differ from the ended dialog, so it has to be ruled out before the
    // comparison.
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, ended);
    EXPECT_EQ(Sim::DialogTemplate(reopened), SettingsDialog);
    EXPECT_EQ(Sim::CallsNamed({"DialogBoxParamA"}).size(), 3u);  // Settings, About, Settings
}

}  // namespace
