// The Settings dialog as the user meets it: opened from the tray while the
// program runs, what it shows, how the two corner columns keep apart, and
// what OK, Cancel, Esc and the close box leave in Settings and the registry.
#include "ProgramRun.h"
#include "settings/SettingsDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using namespace ProgramRun;

namespace {

// What the open dialog shows.
struct View {
    // Look visits the ids in ascending order, so two views compare equal when the same buttons are
    // checked, whatever order the clicks came in.
    std::vector<int> checked;  // checked corner buttons of both columns, in id order
    bool launch = false;
    // Kept as text, not as a number, so an empty box or "12abc" can be told apart from "0".
    std::string size;
    // EXPECT_EQ on whole views needs this. One wrong field fails the comparison, and PrintTo then
    // shows both sides in full.
    bool operator==(const View&) const = default;
};

// GoogleTest picks this up by its name and namespace when a comparison fails. The defaults print
// as {checked 551 564, launch 0, size "3"}.
void PrintTo(const View& view, std::ostream* out) {
    *out << "{checked";
    // With nothing checked the loop adds no number and the text goes straight on to the launch
    // field.
    for (int id : view.checked) *out << ' ' << id;
    *out << ", launch " << view.launch << ", size \"" << view.size << "\"}";
}

// Takes a snapshot that stays valid after the dialog is gone, so tests compare it once the run has
// ended. All ten radio buttons are asked one by one: a column with two buttons checked, or with
// none, shows up as such and isn't hidden by stopping at the first hit.
View Look(HWND dialog) {
    View view;
    for (int id : {550, 551, 552, 553, 554, 560, 561, 562, 563, 564})
        if (Sim::IsChecked(dialog, id)) view.checked.push_back(id);
    view.launch = Sim::IsChecked(dialog, LaunchStartCheck);
    // Reads the box itself, not Settings, so it sees typed text that OK has not stored yet.
    view.size = Sim::WindowText(Sim::Control(dialog, CornerSizeEdit));
    return view;
}

using Step = std::function<void(HWND)>;
// Builds the click without doing it. The id is captured by value because the step runs later, when
// this function has long returned.
Step ClickOn(int id) {
    return [id](HWND dialog) { Sim::Click(dialog, id); };
}
// The text is held by the step itself for the same reason. It ends up as the whole content of the
// box: with "3" shown, Type("250") leaves "250", not "3250".
Step Type(std::string text) {
    return [text](HWND dialog) { Sim::TypeText(dialog, CornerSizeEdit, text); };
}
// Takes a virtual key code such as VK_RETURN or VK_ESCAPE, which the tests use to end the dialog
// from the keyboard.
Step Press(int key) {
    return [key](HWND dialog) { Sim::PressKey(dialog, key); };
}
// The default way to end a Session. It must stand above Session, whose Run names it as a default
// argument.
const Step Ok = ClickOn(IDOK);

// One step every 100 ms from `start` on the dialog on top; returns the time after the last.
DWORD Play(DWORD start, const std::vector<Step>& steps) {
    // Only schedules: nothing happens until the simulated program runs. Three steps from 1600 are
    // set for 1600, 1700 and 1800, and 1900 is returned as the next free time. With no steps,
    // `start` comes back unchanged.
    for (const Step& step : steps) {
        OnTopDialog(start, step);
        start += 100;
    }
    return start;
}

// The dialog opens with a double click at 1500; the user's steps follow from
// 1600, the dialog's view is taken after them, then `finish` ends it.
struct Session {
    // Filled while the program runs, so it is meaningful only after Run has returned. It stays an
    // empty View if no dialog was there to look at.
    View shown;
    // Starts at a value other than the 0 a normal run returns, so a session that was not run can't
    // pass for a good one.
    int exitCode = -1;

    // Plans the whole visit first and runs the program last. With no steps the view is taken at
    // 1600, `finish` comes at 1700 and the program is closed at 2100. The callbacks point into
    // this Session, which is sound because RunProgram returns before Run does.
    void Run(const std::vector<Step>& steps, const Step& finish = Ok) {
        DoubleClick(1500);
        const DWORD after = Play(1600, steps);
        OnTopDialog(after, [this](HWND dialog) { shown = Look(dialog); });
        // Comes 100 ms after the view is taken, so `shown` holds the dialog as it was before OK or
        // Enter could end it.
        OnTopDialog(after + 100, finish);
        // Leaves 400 ms after `finish`, so that the dialog has ended before the main program is
        // told to close.
        CloseProgram(after + 500);
        // This call plays all that was planned above. Anything scheduled after it would come too
        // late for this run.
        exitCode = RunProgram();
    }
};

// Tests that go through several rows in one body call the inherited SetUp again for each row, so
// one row's registry, clock and call log don't reach the next.
class SettingsDialogTest : public ProgramFixture {};

// ---- Opening ----------------------------------------------------------------------------

struct OpeningCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // The four numbers stand in the order Now corner, Never corner, corner size, LaunchStart, here
    // and wherever Fields is written out in these tests.
    Fields stored;
    View shown;
    // Differs from `stored` where opening the dialog already changes a value: a stored size of 250
    // is shown as 100 and OK then saves 100.
    Fields afterOk;  // OK pressed with Enter, nothing changed
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

// A corner's button id is 551 plus the Now value or 561 plus the Never value, so TopLeft (0) and
// BottomRight (3) give 551 and 564, and NoCorner (-1) gives 550 or 560. Lower values have no
// button in their column: nothing is checked there, and OK keeps the stored value. Sizes are
// pulled into 1 to 100 on opening. A LaunchStart of 2 shows as unchecked and is saved as 0.
const OpeningCase OpeningCases[] = {
    {.name = "Defaults",
     .stored = {TopLeft, BottomRight, 3, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "3"},
     .afterOk = {TopLeft, BottomRight, 3, 0}},
    {.name = "NowAtNone",
     .stored = {NoCorner, BottomRight, 3, 0},
     .shown = {.checked = {550, 564}, .launch = false, .size = "3"},
     .afterOk = {NoCorner, BottomRight, 3, 0}},
    {.name = "NowBelowNone",
     .stored = {-2, TopRight, 3, 0},
     .shown = {.checked = {562}, .launch = false, .size = "3"},
     .afterOk = {-2, TopRight, 3, 0}},
    {.name = "NeverFarBelowNone",
     .stored = {BottomLeft, INT_MIN, 3, 0},
     .shown = {.checked = {553}, .launch = false, .size = "3"},
     .afterOk = {BottomLeft, INT_MIN, 3, 0}},
    // 561 - 9 is a Sleep Now button's id: the Sleep Now column still shows its own corner only.
    {.name = "NeverAtAnotherGroupsId",
     .stored = {BottomLeft, -9, 3, 0},
     .shown = {.checked = {553}, .launch = false, .size = "3"},
     .afterOk = {BottomLeft, -9, 3, 0}},
    {.name = "NowAtAnotherControlsId",
     .stored = {-39, TopRight, 3, 0},
     .shown = {.checked = {562}, .launch = false, .size = "3"},
     .afterOk = {-39, TopRight, 3, 0}},
    {.name = "LaunchStartOne",
     .stored = {TopRight, TopLeft, 3, 1},
     .shown = {.checked = {552, 561}, .launch = true, .size = "3"},
     .afterOk = {TopRight, TopLeft, 3, 1}},
    {.name = "LaunchStartTwo",
     .stored = {TopLeft, BottomRight, 3, 2},
     .shown = {.checked = {551, 564}, .launch = false, .size = "3"},
     .afterOk = {TopLeft, BottomRight, 3, 0}},
    {.name = "SizeZero",
     .stored = {TopLeft, BottomRight, 0, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "1"},
     .afterOk = {TopLeft, BottomRight, 1, 0}},
    {.name = "SizeNegative",
     .stored = {TopLeft, BottomRight, -7, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "1"},
     .afterOk = {TopLeft, BottomRight, 1, 0}},
    {.name = "SizeLowerLimit",
     .stored = {TopLeft, BottomRight, 1, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "1"},
     .afterOk = {TopLeft, BottomRight, 1, 0}},
    {.name = "SizeUpperLimit",
     .stored = {TopLeft, BottomRight, 100, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "100"},
     .afterOk = {TopLeft, BottomRight, 100, 0}},
    {.name = "SizeAboveRange",
     .stored = {TopLeft, BottomRight, 250, 0},
     .shown = {.checked = {551, 564}, .launch = false, .size = "100"},
     .afterOk = {TopLeft, BottomRight, 100, 0}},
};

// Takes the program setup from the first base and the table row from the second, as the other
// parameterised fixtures below do.
class SettingsOpeningTest : public SettingsDialogTest, public testing::WithParamInterface<OpeningCase> {};

// The row is put in the registry before the program starts, so the values travel the full way:
// load, display, OK, and back to the registry.
TEST_P(SettingsOpeningTest, ShowsTheStoredSettingsAndOkStoresWhatIsShown) {
    const OpeningCase& c = GetParam();
    StoreSettings(c.stored);
    Session session;
    // No steps, and Enter in place of a click on OK: this also checks that the Enter key ends the
    // dialog the way OK does.
    session.Run({}, Press(VK_RETURN));
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_EQ(session.shown, c.shown);
    // Memory and registry are checked apart, since OK has to update both: one alone would leave
    // the running program and its next start with different settings.
    EXPECT_EQ(FieldsOf(Settings), c.afterOk);
    EXPECT_EQ(StoredSettings(), c.afterOk);
    // A dialog still open after the run would mean that Enter did not end it.
    EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
}

// The lambda names each test after its row, for example
// Stored/SettingsOpeningTest.ShowsTheStoredSettingsAndOkStoresWhatIsShown/SizeZero, so a failure
// points to the row and not to an index.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsOpeningTest, testing::ValuesIn(OpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is stored first, so the dialog shows the built-in settings. That is where the start
// position 3 in the expected spin call comes from.
TEST_F(SettingsDialogTest, OpensInFrontOwnedByTheMainWindowWithItsSpinOnTheSizeBox) {
    HWND dialog = nullptr;
    HWND foreground = nullptr;
    // Planned before the session, for the moment when the dialog is already up at 1600 and not yet
    // closed at 1700. Positions and the foreground window can be asked only then, so the checks
    // sit inside the callback.
    OnTopDialog(1600, [&](HWND top) {
        dialog = top;
        foreground = Sim::Foreground();
        const HWND edit = Sim::Control(top, CornerSizeEdit);
        const HWND spin = Sim::Control(top, CornerSizeSpin);
        const auto upDown = Sim::UpDown(spin);
        // The lines below dereference the result. A failed ASSERT leaves just this callback, and
        // the program run goes on to its planned end.
        ASSERT_TRUE(upDown);
        EXPECT_EQ(upDown->buddy, edit);
        EXPECT_EQ(upDown->lower, 1);
        EXPECT_EQ(upDown->upper, 100);
        // Against the right edge of the box, as tall as it.
        EXPECT_EQ(Sim::WindowRect(spin).left, Sim::WindowRect(edit).right);
        // Equal top and bottom edges make the spin exactly as tall as the box.
        EXPECT_EQ(Sim::WindowRect(spin).top, Sim::WindowRect(edit).top);
        EXPECT_EQ(Sim::WindowRect(spin).bottom, Sim::WindowRect(edit).bottom);
    });
    Session session;
    session.Run({});
    // Asked after the dialog has closed; the simulated desktop still knows which template the
    // handle came from.
    EXPECT_EQ(Sim::DialogTemplate(dialog), SettingsDialog);
    EXPECT_EQ(foreground, dialog);
    // The third argument of DialogBoxParamA is the owner, the main window. At the end of
    // CreateUpDownControl the upper limit comes before the lower one, then the position: 100, 1,
    // 3.
    EXPECT_THAT(Sim::CallsNamed({"DialogBoxParamA", "CreateUpDownControl"}),
                ElementsAre("DialogBoxParamA(instance, 500, Dozwell, procedure, 0)",
                            "CreateUpDownControl(0x50000006, 0, 0, 0, 0, dialog 500, 513, instance, control 511, 100, "
                            "1, 3)"));
}

// ---- Keeping the corners apart ------------------------------------------------------------

struct PickCase {
    const char* name;
    Fields stored;
    // Button ids in the order of the clicks, one every 100 ms.
    std::vector<int> clicks;
    // The buttons checked after the last click, in ascending id order as Look gives them.
    std::vector<int> checked;
    // One text for each CheckRadioButton call in the order made, and empty when the other column
    // has no need to move.
    std::vector<std::string> otherColumnSet;  // the procedure's own changes to the display
    // What OK leaves in Settings and in the registry. These follow the checked buttons by the 551
    // and 561 offsets: with 552 and 561 checked, 1 and 0 are saved.
    Corner savedNow, savedNever;
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

// Spells the call as the simulator's log does. The range passed in starts at the column's first
// real corner (551 or 561), not at its None button: a column that gives way stood on a real corner
// before and gets another one, so None is not touched.
std::string Moved(int first, int last, int checked) {
    return "CheckRadioButton(dialog 500, " + std::to_string(first) + ", " + std::to_string(last) + ", " +
           std::to_string(checked) + ")";
}

// On a collision the other column goes one corner index down, and from TopLeft, which has none
// below, up to TopRight. Clicking 554 (index 3) while Never stands on 564 sends Never to index 2,
// button 563. Clicking 551 (index 0) while Never stands on 561 sends it to 562. None never
// collides, so both columns may stand on it together.
const PickCase PickCases[] = {
    {.name = "NeverTakesNowsCorner",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {561},
     .checked = {552, 561},
     .otherColumnSet = {Moved(551, 554, 552)},
     .savedNow = TopRight,
     .savedNever = TopLeft},
    {.name = "NowTakesNeversBottomLeft",
     .stored = {TopLeft, BottomLeft, 3, 0},
     .clicks = {553},
     .checked = {553, 562},
     .otherColumnSet = {Moved(561, 564, 562)},
     .savedNow = BottomLeft,
     .savedNever = TopRight},
    {.name = "NowTakesNeversBottomRight",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {554},
     .checked = {554, 563},
     .otherColumnSet = {Moved(561, 564, 563)},
     .savedNow = BottomRight,
     .savedNever = BottomLeft},
    {.name = "NowTakesNeversTopLeft",
     .stored = {TopRight, TopLeft, 3, 0},
     .clicks = {551},
     .checked = {551, 562},
     .otherColumnSet = {Moved(561, 564, 562)},
     .savedNow = TopLeft,
     .savedNever = TopRight},
    {.name = "NoCollision",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {552},
     .checked = {552, 564},
     .otherColumnSet = {},
     .savedNow = TopRight,
     .savedNever = BottomRight},
    {.name = "NowAlreadyThere",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {551},
     .checked = {551, 564},
     .otherColumnSet = {},
     .savedNow = TopLeft,
     .savedNever = BottomRight},
    {.name = "NowToNone",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {550},
     .checked = {550, 564},
     .otherColumnSet = {},
     .savedNow = NoCorner,
     .savedNever = BottomRight},
    {.name = "NeverToNone",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {560},
     .checked = {551, 560},
     .otherColumnSet = {},
     .savedNow = TopLeft,
     .savedNever = NoCorner},
    {.name = "BothToNone",
     .stored = {TopLeft, BottomRight, 3, 0},
     .clicks = {550, 560},
     .checked = {550, 560},
     .otherColumnSet = {},
     .savedNow = NoCorner,
     .savedNever = NoCorner},
    {.name = "CornerBesideNone",
     .stored = {NoCorner, BottomRight, 3, 0},
     .clicks = {561},
     .checked = {550, 561},
     .otherColumnSet = {},
     .savedNow = NoCorner,
     .savedNever = TopLeft},
    {.name = "NoneBesideCorner",
     .stored = {TopLeft, NoCorner, 3, 0},
     .clicks = {561},
     .checked = {552, 561},
     .otherColumnSet = {Moved(551, 554, 552)},
     .savedNow = TopRight,
     .savedNever = TopLeft},
    {.name = "BelowNoneThenPicked",
     .stored = {-2, TopRight, 3, 0},
     .clicks = {552},
     .checked = {552, 561},
     .otherColumnSet = {Moved(561, 564, 561)},
     .savedNow = TopRight,
     .savedNever = TopLeft},
};

class SettingsPickTest : public SettingsDialogTest, public testing::WithParamInterface<PickCase> {};

// Both directions are covered, since either column can be the one that is clicked. The clicked
// button stays as the user left it and the procedure moves the other column.
TEST_P(SettingsPickTest, TheClickedColumnKeepsItsChoiceAndTheOtherGivesWay) {
    const PickCase& c = GetParam();
    StoreSettings(c.stored);
    std::vector<Step> steps;
    // Turns the ids into steps. The order matters in general, because each click can push the
    // other column before the next one arrives.
    for (int id : c.clicks) steps.push_back(ClickOn(id));
    Session session;
    session.Run(steps);
    EXPECT_EQ(session.shown.checked, c.checked);
    // An empty list is a real expectation here: neither opening the dialog nor a click without a
    // collision may issue a CheckRadioButton call.
    EXPECT_EQ(Sim::CallsNamed({"CheckRadioButton"}), c.otherColumnSet);
    EXPECT_EQ(Settings.NowCorner, c.savedNow);
    EXPECT_EQ(Settings.NeverCorner, c.savedNever);
    // The size 3 and LaunchStart 0 come from every row's stored settings, so this also shows that
    // picking corners leaves the other two fields alone.
    EXPECT_EQ(StoredSettings(), (Fields{c.savedNow, c.savedNever, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(Clicks, SettingsPickTest, testing::ValuesIn(PickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What OK stores ---------------------------------------------------------------------

struct TypedCase {
    const char* name;
    std::string text;
    // Signed, although the text is read as unsigned; that is why a large number can come out
    // negative.
    std::int32_t stored;
};

// The quotes keep the empty text visible in a failure message.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// The range 1 to 100 binds the arrows, not typed text, so 250 is stored as it is. Text that isn't
// a plain unsigned number as a whole gives 0: "12abc" is not read as 12. 4294967295 is the largest
// 32-bit value and becomes -1 in the signed field; one more no longer fits and gives 0.
const TypedCase TypedCases[] = {
    {.name = "AboveTheArrowsRange", .text = "250", .stored = 250},
    {.name = "Zero", .text = "0", .stored = 0},
    {.name = "Letters", .text = "abc", .stored = 0},
    {.name = "Empty", .text = "", .stored = 0},
    {.name = "DigitsThenLetters", .text = "12abc", .stored = 0},
    {.name = "Negative", .text = "-5", .stored = 0},
    {.name = "LargestUnsigned", .text = "4294967295", .stored = -1},
    {.name = "BeyondThirtyTwoBits", .text = "4294967296", .stored = 0},
};

class SettingsTypedSizeTest : public SettingsDialogTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(SettingsTypedSizeTest, OkStoresTheTextReadAsAnUnsignedNumber) {
    const TypedCase& c = GetParam();
    Session session;
    session.Run({Type(c.text)});
    // Confirms that the box held the text exactly as typed. A wrong stored number must then come
    // from the reading on OK.
    EXPECT_EQ(session.shown.size, c.text);
    EXPECT_EQ(Settings.CornerSize, c.stored);
    // No settings were stored before the run, so the corners are the built-in ones, and they must
    // come through beside the odd size.
    EXPECT_EQ(StoredSettings(), (Fields{TopLeft, BottomRight, c.stored, 0}));
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsTypedSizeTest, testing::ValuesIn(TypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The size is first pulled into range on opening and the arrows then count from the shown number.
TEST_F(SettingsDialogTest, ArrowsStepTheSizeWithinOneToHundred) {
    struct Row {
        std::int32_t stored;
        int steps;
        std::string shown;
    };
    // 3 - 5 would be -2 and stops at 1, and 99 + 3 would be 102 and stops at 100. A stored 250
    // opens as 100, so one step down gives 99; a stored 0 opens as 1, so one step up gives 2.
    const Row rows[] = {{.stored = 3, .steps = 2, .shown = "5"},
                        {.stored = 3, .steps = -5, .shown = "1"},
                        {.stored = 99, .steps = 3, .shown = "100"},
                        {.stored = 250, .steps = -1, .shown = "99"},
                        {.stored = 0, .steps = 1, .shown = "2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE("size " + std::to_string(row.stored) + ", steps " + std::to_string(row.steps));
        // Starts each row from a fresh simulation. Without it the key saved by the previous row
        // and its planned events would still be there.
        SetUp();
        StoreSettings({TopLeft, BottomRight, row.stored, 0});
        Session session;
        // The step refers to `row` by reference. That holds because Run plays the whole session
        // before the loop moves on.
        session.Run({[&](HWND dialog) { Sim::ClickUpDown(Sim::Control(dialog, CornerSizeSpin), row.steps); }});
        EXPECT_EQ(session.shown.size, row.shown);
        EXPECT_EQ(Settings.CornerSize, std::stoi(row.shown));
    }
}

// The box is checked on opening for a stored 1 alone, and OK writes the box's state, not the old
// number.
TEST_F(SettingsDialogTest, TheCheckBoxStoresOneOrZero) {
    struct Row {
        std::int32_t stored;
        int clicks;
        std::int32_t saved;
    };
    // A stored 2 opens unchecked, so one click saves 1 and two clicks save 0. A stored -1 without
    // any click becomes 0, which shows that OK rewrites the value even when the user left the box
    // alone.
    const Row rows[] = {{.stored = 2, .clicks = 1, .saved = 1},
                        {.stored = 2, .clicks = 2, .saved = 0},
                        {.stored = 1, .clicks = 1, .saved = 0},
                        {.stored = 0, .clicks = 1, .saved = 1},
                        {.stored = -1, .clicks = 0, .saved = 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("LaunchStart " + std::to_string(row.stored) + ", clicks " + std::to_string(row.clicks));
        SetUp();
        StoreSettings({TopLeft, BottomRight, 3, row.stored});
        Session session;
        // Repeats one step as often as the row asks. The cast is needed because the vector takes
        // an unsigned count.
        session.Run(std::vector<Step>(static_cast<std::size_t>(row.clicks), ClickOn(LaunchStartCheck)));
        EXPECT_EQ(session.shown.launch, row.saved == 1);
        EXPECT_EQ(Settings.LaunchStart, row.saved);
        EXPECT_EQ(StoredSettings(), (Fields{TopLeft, BottomRight, 3, row.saved}));
    }
}

TEST_F(SettingsDialogTest, OkWithoutChangeCreatesTheKeyWithFiveValues) {
    // Starts as true so the test fails if the callback at 1400 is not run.
    bool keyBefore = true;
    // This is before the double click at 1500, so it shows that starting the program alone creates
    // no key.
    Sim::At(1400, [&] { keyBefore = Sim::KeyExists(SettingsKey); });
    Session session;
    session.Run({});
    EXPECT_FALSE(keyBefore);
    EXPECT_THAT(Sim::ValueNames(SettingsKey), ElementsAre("dummy", "Never", "Now", "CornerSize", "LaunchStart"));
    // "dummy" carries the same bytes as "Never", here BottomRight.
    EXPECT_EQ(Sim::ReadValue(SettingsKey, "dummy"), (Sim::RegValue{REG_NONE, Bytes(BottomRight)}));
    EXPECT_EQ(StoredSettings(), (Fields{TopLeft, BottomRight, 3, 0}));
}

// ---- Leaving without OK ---------------------------------------------------------------------

struct LeavingCase {
    const char* name;
    Step leave;
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

const LeavingCase LeavingCases[] = {
    {.name = "CancelButton", .leave = ClickOn(IDCANCEL)},
    {.name = "Escape", .leave = Press(VK_ESCAPE)},
    {.name = "CloseBox", .leave = [](HWND dialog) { Sim::PressCloseBox(dialog); }},
};

class SettingsLeavingTest : public SettingsDialogTest, public testing::WithParamInterface<LeavingCase> {};

// The dialog is opened twice. The first visit changes a corner, the check box and the size and is
// then left; the second must show the old values, so the discarded edits have not stayed behind in
// Settings or the dialog.
TEST_P(SettingsLeavingTest, ChangesNothingAndTheNextOpeningShowsSettingsAgain) {
    const Fields stored = {TopLeft, BottomRight, 3, 0};
    StoreSettings(stored);
    View changed, reopened;
    // The placeholder -1 makes a callback that did not run differ from an empty list of open
    // dialogs.
    std::vector<int> openAfterLeaving = {-1};
    DoubleClick(1500);
    // The three steps fill 1600 to 1800, so `after` is 1900. The dialog is left at 2000, checked
    // as gone at 2100, opened again at 2200, looked at at 2300 and cancelled at 2400. The program
    // closes at 2900.
    const DWORD after = Play(1600, {ClickOn(561), ClickOn(LaunchStartCheck), Type("77")});
    OnTopDialog(after, [&](HWND dialog) { changed = Look(dialog); });
    OnTopDialog(after + 100, GetParam().leave);
    Sim::At(after + 200, [&] { openAfterLeaving = DialogTemplates(); });
    DoubleClick(after + 300);
    OnTopDialog(after + 400, [&](HWND dialog) { reopened = Look(dialog); });
    ClickOnTop(after + 500, IDCANCEL);
    CloseProgram(after + 1000);

    EXPECT_EQ(RunProgram(), 0);
    // 552 is checked without having been clicked: Never took the top left, and Now gave way to the
    // top right. This proves there was something to discard.
    EXPECT_EQ(changed, (View{.checked = {552, 561}, .launch = true, .size = "77"}));
    EXPECT_THAT(openAfterLeaving, IsEmpty());
    EXPECT_EQ(reopened, (View{.checked = {551, 564}, .launch = false, .size = "3"}));
    EXPECT_EQ(FieldsOf(Settings), stored);
    EXPECT_EQ(StoredSettings(), stored);
    // StoreSettings does not appear in the call log, so any entry here would be a write by the
    // program itself.
    EXPECT_THAT(Sim::CallsNamed({"RegCreateKeyExA", "RegSetValueExA"}), IsEmpty());
    // One call for each opening, both with result 0. The second comes from the Cancel that closes
    // the reopened dialog.
    EXPECT_THAT(Sim::CallsNamed({"EndDialog"}), ElementsAre("EndDialog(dialog 500, 0)", "EndDialog(dialog 500, 0)"));
}

INSTANTIATE_TEST_SUITE_P(Ways, SettingsLeavingTest, testing::ValuesIn(LeavingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- While it is open ---------------------------------------------------------------------

// The watcher goes on with the settings in force; the user's picks count from OK.
TEST_F(SettingsDialogTest, TheWatcherUsesTheSettingsInForceUntilOk) {
    // All three start with values the checks below reject, so a callback that did not run can't go
    // unnoticed.
    int startsWhileOpen = -1;
    bool flagWhileOpen = false;
    bool flagAfterOk = true;
    DoubleClick(1500);
    ClickOnTop(1600, 561);  // Sleep Never to the top left, Sleep Now gives way
    // The pointer goes to the top left while the dialog shows Never there but Settings still has
    // Now there. The two readings lead to opposite results, which tells them apart.
    Sim::At(1700, [] { Sim::MoveCursor(0, 0); });
    Sim::At(3500, [&] {
        startsWhileOpen = Sim::SaverStarts();
        flagWhileOpen = Sim::SaverFlag();
    });
    ClickOnTop(3600, IDOK);
    // Read after the next tick has seen the new settings; right after the OK at 3600 the flag
    // would still be the old one.
    Sim::At(4100, [&] { flagAfterOk = Sim::SaverFlag(); });
    CloseProgram(4500);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(startsWhileOpen, 1);  // the top left was still Sleep Now
    EXPECT_TRUE(flagWhileOpen);
    // Still one start over the whole run: the new settings did not start the saver a second time.
    EXPECT_EQ(Sim::SaverStarts(), 1);
    EXPECT_FALSE(flagAfterOk);  // the tick at 4000 found Sleep Never there
}

// Without the common controls there is no spin: the box opens empty, and OK
// stores 0 unless a number is typed.
TEST_F(SettingsDialogTest, WithoutTheSpinTheBoxOpensEmpty) {
    struct Row {
        std::vector<Step> steps;
        std::int32_t stored;
    };
    const Row rows[] = {{.steps = {}, .stored = 0}, {.steps = {Type("9")}, .stored = 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE("stored " + std::to_string(row.stored));
        SetUp();
        AppInstance = Sim::Instance();
        // Differs from 0 and 9, the two expected results, so a size that OK failed to store would
        // show.
        Settings.CornerSize = 42;
        View opened;
        // A value that is not null, so the null expected below has to come from the lookup.
        HWND spin = reinterpret_cast<HWND>(1);
        // Has to be planned ahead, because OpenSettingsDialog does not return until the dialog
        // ends.
        Sim::At(100, [&] {
            opened = Look(Sim::TopDialog());
            spin = Sim::Control(Sim::TopDialog(), CornerSizeSpin);
        });
        Play(200, row.steps);
        ClickOnTop(500, IDOK);
        OpenSettingsDialog(nullptr);
        // The simulated clock stands at the time of the OK click, so the call returned at that
        // click and not later.
        EXPECT_EQ(Sim::Now(), 500u);
        EXPECT_EQ(opened.size, "");
        EXPECT_EQ(spin, nullptr);
        EXPECT_EQ(Settings.CornerSize, row.stored);
        EXPECT_EQ(StoredSettings(), (Fields{TopLeft, BottomRight, row.stored, 0}));
    }
}

}  // namespace
