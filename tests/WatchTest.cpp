// The corner watcher on a 640 x 480 simulated screen: the hit test, then
// visits played tick by tick with the exact calls each tick makes.
#include "ProgramState.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "watch/Watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// ---- The hit test -------------------------------------------------------------------

struct HitCase {
    // Corner takes plain integers here, so a case can also name a value that is no corner, such as
    // 4 or INT_MIN.
    Corner corner;
    int x, y, width, height, size;
    bool inside;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the parameter of a
// failing case. Without it the struct would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << "corner " << c.corner << " at (" << c.x << ", " << c.y << ") on " << c.width << " x " << c.height
         << ", size " << c.size;
}

// Adds nothing of its own; TestWithParam hands one HitCase to each run through GetParam.
class CursorInCornerTest : public testing::TestWithParam<HitCase> {};

TEST_P(CursorInCornerTest, MatchesTheCornerSquare) {
    const HitCase& c = GetParam();
    EXPECT_EQ(CursorInCorner(c.corner, c.x, c.y, c.width, c.height, c.size), c.inside);
}

// A left or top band holds positions below the size, a right or bottom band those from width or
// height minus the size upward. On 640 x 480 with size 3 the far bands begin at 640 - 3 = 637 and
// 480 - 3 = 477. The last cases need that difference in more than 32 bits: 640 - INT_MIN is
// 2147484288, above INT_MAX, so no position can reach it, while a wrapped value would be negative
// and let INT_MAX in.
INSTANTIATE_TEST_SUITE_P(
    Bands, CursorInCornerTest,
    testing::Values(
        // Size 1: each corner is its one pixel.
        HitCase{TopLeft, 0, 0, 640, 480, 1, true}, HitCase{TopRight, 639, 0, 640, 480, 1, true},
        HitCase{BottomLeft, 0, 479, 640, 480, 1, true}, HitCase{BottomRight, 639, 479, 640, 480, 1, true},
        HitCase{TopLeft, 1, 0, 640, 480, 1, false}, HitCase{TopRight, 638, 0, 640, 480, 1, false},
        HitCase{TopLeft, 0, 1, 640, 480, 1, false}, HitCase{BottomRight, 639, 478, 640, 480, 1, false},
        // Size 3: TopRight is x 637..639, y 0..2.
        HitCase{TopRight, 637, 0, 640, 480, 3, true}, HitCase{TopRight, 639, 2, 640, 480, 3, true},
        HitCase{TopRight, 636, 0, 640, 480, 3, false}, HitCase{TopRight, 637, 3, 640, 480, 3, false},
        HitCase{TopLeft, 2, 2, 640, 480, 3, true}, HitCase{BottomLeft, 2, 477, 640, 480, 3, true},
        // A corner belongs to its own square only.
        HitCase{TopLeft, 639, 0, 640, 480, 3, false}, HitCase{BottomLeft, 0, 0, 640, 480, 3, false},
        // Size 0 and below: nothing on the screen is in any corner.
        HitCase{TopLeft, 0, 0, 640, 480, 0, false}, HitCase{BottomRight, 639, 479, 640, 480, 0, false},
        HitCase{TopLeft, 0, 0, 640, 480, -5, false}, HitCase{BottomRight, 639, 479, 640, 480, -5, false},
        // The bands have no outer limit: positions off the primary screen count.
        HitCase{TopLeft, -10, 0, 640, 480, 3, true}, HitCase{TopRight, 640, 0, 640, 480, 3, true},
        HitCase{BottomRight, 5000, 5000, 640, 480, 3, true}, HitCase{BottomLeft, -1, 480, 640, 480, 3, true},
        // Only 0 to 3 are corners.
        HitCase{NoCorner, 0, 0, 640, 480, 3, false}, HitCase{4, 639, 479, 640, 480, 3, false},
        HitCase{-2, 0, 0, 640, 480, 3, false}, HitCase{INT_MIN, 0, 0, 640, 480, 3, false},
        // Extreme sizes: width - size would overflow 32 bits.
        HitCase{TopLeft, INT_MIN, INT_MIN, 640, 480, INT_MIN, false},
        HitCase{BottomRight, INT_MAX, INT_MAX, 640, 480, INT_MIN, false},
        HitCase{BottomRight, INT_MIN, INT_MIN, 640, 480, INT_MIN + 1, false},
        HitCase{TopLeft, 639, 479, 640, 480, INT_MAX, true}, HitCase{BottomRight, 0, 0, 640, 480, INT_MAX, true},
        HitCase{BottomRight, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, true},
        HitCase{TopLeft, INT_MAX, 0, 640, 480, INT_MAX, false}));

// ---- Ticks --------------------------------------------------------------------------------

const HWND Window = reinterpret_cast<HWND>(0x1234);

// A tick that is not inactive begins with these three calls in this order, even when the cursor
// turns out to be unreadable. The screen size is asked for anew each time, which is how a change
// of resolution gets noticed.
std::vector<std::string> Queries() {
    return {"GetSystemMetrics(SM_CXSCREEN)", "GetSystemMetrics(SM_CYSCREEN)", "GetCursorPos()"};
}

// Builds the log line expected for one shell call; 0x1234 is Window. The tip defaults to the one
// set at start, so a tick test also fails if the watcher disturbs the tip. A step for another tip
// has to pass it.
std::string Tray(const char* message, int icon, const char* tip = "Dozwell Active") {
    return std::string("Shell_NotifyIconA(") + message + ", {88, 0x1234, 1, 7, 1024, icon " + std::to_string(icon) +
           ", \"" + tip + "\"})";
}

// Expected before a tray call that shows a new picture. The NIM_DELETE steps have no load before
// them, so their record still carries the picture loaded last.
std::string Load(int icon) { return "LoadIconA(instance, " + std::to_string(icon) + ")"; }

// The closing 0 of both switch calls means that the change is neither written to the user profile
// nor broadcast, so it lasts for the session only.
const std::string SaverOff = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, NULL, 0)";
const std::string SaverOn = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, NULL, 0)";
// The default window procedure starts the screen saver when it gets SC_SCREENSAVE, so this call is
// the actual start, and its result is what the tick returns.
const std::string StartSaver = "DefWindowProcA(0x1234, WM_SYSCOMMAND, SC_SCREENSAVE, 0)";
// After a start, the check for a chosen screen saver waits for its own message.
const std::string SaverRequested = "PostMessageA(0x1234, 1026, 0, 0)";
// ES_CONTINUOUS makes the request last until the same thread makes its next call with that flag.
// One call on arrival in the corner is therefore enough, and later ticks there must not repeat it.
const std::string KeepDisplayOn = "SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED)";
// With no other flag beside it, ES_CONTINUOUS drops the earlier request and lets the display sleep
// again.
const std::string EndDisplayRequest = "SetThreadExecutionState(ES_CONTINUOUS)";

// Takes the first list by value because it is the buffer that grows and is returned; the caller's
// own list stays as it was.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The default corners on the default screen.
constexpr POINT InNow = {0, 0};
// The last pixel of a 640 x 480 screen, 640 - 1 and 480 - 1, so it lies in the bottom right square
// even at size 1. After a switch to a larger screen it is an ordinary position.
constexpr POINT InNever = {639, 479};
// Half of 640 and half of 480, in neither corner with the default settings.
constexpr POINT Outside = {320, 240};

// One tick of a played visit: what is arranged before it, the complete list of calls it may make,
// and the program state it must leave behind.
struct Step {
    POINT cursor;
    std::vector<std::string> calls;
    // Values expected after the tick. The dwell counts Sleep Now ticks of the current visit and
    // stops at 2, where the start happens. The other two are 0 or 1: a start was made in this
    // visit, and the screen saver flag is being held off.
    int dwell, launched, suppressed;
    // What WatchCorners returns: 0, except on a tick that starts the screen saver, which passes on
    // the result of DefWindowProcA.
    LRESULT result = 0;
    // Runs before the cursor is moved and before the tick. An expectation placed here therefore
    // checks what the previous tick left behind, while a change made here counts for this tick.
    std::function<void()> before = {};
};

// Gives each test a freshly started program and a way to play ticks against the simulated desktop.
class WatchCornersTest : public testing::Test {
protected:
    // The state is that of a started program with no icon in the tray yet, which is why tests that
    // need one call ShowIcon first and the tests of the hidden icon do not.
    void SetUp() override {
        ResetProgramState();
        LeaveAsStarted(Window, false);
    }

    // The log is emptied after the add, so a test that reads the calls directly does not find the
    // NIM_ADD of its own preparation.
    void ShowIcon() {
        ASSERT_TRUE(AddTrayIcon());
        Sim::TakeCalls();
    }

    // Plays the steps in order on one running state, so each step's expectations build on the
    // ticks before it. The checks are EXPECT, not ASSERT: after a wrong tick the remaining ones
    // are still played and reported.
    void Play(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            // Names the failing tick, counted from 1, since the expectations below share the same
            // source lines for the whole list.
            SCOPED_TRACE("tick " + std::to_string(i + 1));
            if (step.before) step.before();
            Sim::MoveCursor(step.cursor.x, step.cursor.y);
            // Empties the log after the hook and the cursor move, so that what is compared below
            // can only come from the tick itself.
            Sim::TakeCalls();
            EXPECT_EQ(WatchCorners(Window), step.result);
            // Compares the full list in order; an extra, missing or swapped call fails just as a
            // wrong one does.
            EXPECT_THAT(Sim::TakeCalls(), ElementsAreArray(step.calls));
            EXPECT_EQ(DwellTicks, step.dwell);
            EXPECT_EQ(SaverLaunched, step.launched);
            EXPECT_EQ(SaverSuppressed, step.suppressed);
            // The program's own note of the display request must agree with the simulated system
            // after each tick, inactive ones included. If they drifted apart, the request would be
            // made twice or never ended.
            EXPECT_EQ(DisplayRequested, Sim::DisplayKeptOn());
        }
    }
};

// The first tick in the corner only shows the picture and the second starts the screen saver.
// Further ticks rest with the dwell held at 2, so a cursor left there does not start it again.
// Leaving resets the count to 0, and the next visit begins at 1.
TEST_F(WatchCornersTest, SleepNowVisitShowsThenStartsOnceThenRests) {
    ShowIcon();
    // Any value other than the usual 0 would do; it shows that the starting tick returns the
    // default window procedure's result while the other ticks do not.
    Sim::SetDefWindowProcResult(42);
    Play({
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0},
        {InNow, Then(Queries(), {StartSaver, SaverRequested}), 2, 1, 0, 42},
        {InNow, Queries(), 2, 1, 0},
        {InNow, Queries(), 2, 1, 0},
        {Outside, Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0},
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0},
    });
    EXPECT_EQ(Sim::SaverStarts(), 1);
    // Sleep Now by itself never touches the flag, so it is still on.
    EXPECT_TRUE(Sim::SaverFlag());
}

// On arrival the flag goes off first, then the display is requested, then the picture changes;
// leaving undoes them in the same order. Ticks in Sleep Never do not count as dwell, which stays
// 0.
TEST_F(WatchCornersTest, SleepNeverVisitHoldsTheFlagOffUntilTheCursorLeaves) {
    ShowIcon();
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {InNever, Queries(), 0, 0, 1, 0, [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         0},
        // Every tick outside repeats its tray call, but the flag is given back once.
        {Outside, Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0},
    });
    EXPECT_TRUE(Sim::SaverFlag());
    EXPECT_EQ(Sim::SaverStarts(), 0);
}

// The screen saver stays held off through the whole visit, but the display
// is kept on only while the cursor rests in the Sleep Never corner.
TEST_F(WatchCornersTest, NowToNeverAndBackIsOneVisit) {
    ShowIcon();
    // The dwell of 1 survives the detour through Sleep Never, so the first tick back counts 2 and
    // starts at once. NowIcon is loaded only when the dwell goes from 0 to 1, so the tray keeps
    // NeverIcon from the third tick to the fifth. The start is not repeated on the second return,
    // because launched is still 1, and only leaving both corners gives the flag back.
    Play({
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0},
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 1, 0, 1},
        // Back in Sleep Now: the second tick of the visit starts, no picture change.
        {InNow, Then(Queries(), {EndDisplayRequest, StartSaver, SaverRequested}), 2, 1, 1},
        {InNever, Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 2, 1, 1},
        {InNow, Then(Queries(), {EndDisplayRequest}), 2, 1, 1},
        {Outside, Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0},
    });
    EXPECT_EQ(Sim::SaverStarts(), 1);
    // An ASSERT, because the next line would index an empty list if the icon were gone.
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].icon, ActiveIcon);
}

// The display may sleep while the screen saver that the flick started runs.
TEST_F(WatchCornersTest, NeverToNowKeepsTheFlagOffThroughTheStart) {
    ShowIcon();
    // A visit that begins in Sleep Never has dwell 0 on reaching Sleep Now. That tick therefore
    // counts 1 and shows NowIcon, and a second one is needed for the start, unlike in the test
    // above where the visit had already counted a tick.
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {InNow, Then(Queries(), {EndDisplayRequest, Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 1},
        {InNow, Then(Queries(), {StartSaver, SaverRequested}), 2, 1, 1, 0, [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        // Back in the Sleep Never corner: the display again, the flag not a second time.
        {InNever, Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 2, 1, 1},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         0},
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// An inactive tick asks nothing, not even for the cursor, so it cannot see that the cursor went
// outside. The dwell stays 1 instead of falling to 0, and the first active tick in the corner
// makes it 2 and starts.
TEST_F(WatchCornersTest, InactiveTicksFreezeTheVisit) {
    ShowIcon();
    Play({
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0},
        {Outside, {}, 1, 0, 0, 0, [] { Active = 0; }},
        {InNever, {}, 1, 0, 0},
        // Watching again, still in the same visit: this is its second Sleep Now tick.
        {InNow, Then(Queries(), {StartSaver, SaverRequested}), 2, 1, 0, 0, [] { Active = 1; }},
    });
}

// Switching Active off does not itself end a Sleep Never visit: the tick gives back neither the
// flag nor the display request, although the cursor is outside by then.
TEST_F(WatchCornersTest, InactiveTickLeavesAHeldFlagOff) {
    ShowIcon();
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {Outside, {}, 0, 0, 1, 0, [] { Active = 0; }},
    });
    EXPECT_FALSE(Sim::SaverFlag());
}

// With IconHidden set, the first corner of a visit adds the icon and a tick outside deletes it. A
// delete is sent on each tick outside, also when there is no icon; the shell merely refuses it. No
// picture is loaded outside, so the delete carries the last one: ActiveIcon from the start, later
// NeverIcon.
TEST_F(WatchCornersTest, HiddenIconExistsOnlyDuringAVisit) {
    IconHidden = 1;
    Play({
        {Outside, Then(Queries(), {Tray("NIM_DELETE", ActiveIcon)}), 0, 0, 0},
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_ADD", NowIcon)}), 1, 0, 0, 0,
         [] { EXPECT_TRUE(Sim::TrayIcons().empty()); }},
        {InNow, Then(Queries(), {StartSaver, SaverRequested}), 2, 1, 0, 0,
         [] { EXPECT_EQ(Sim::TrayIcons().size(), 1u); }},
        // Straight into the other corner: the icon the visit added changes its picture.
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 2, 1, 1},
        {InNow, Then(Queries(), {EndDisplayRequest}), 2, 1, 1},
        {Outside, Then(Queries(), {SaverOn, Tray("NIM_DELETE", NeverIcon)}), 0, 0, 0, 0,
         [] {
             // The return to Sleep Now loaded no picture, since the dwell was already at 2, so the
             // icon still shows NeverIcon just before the tick that deletes it.
             ASSERT_EQ(Sim::TrayIcons().size(), 1u);
             EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
         }},
        {Outside, Then(Queries(), {Tray("NIM_DELETE", NeverIcon)}), 0, 0, 0, 0,
         [] { EXPECT_TRUE(Sim::TrayIcons().empty()); }},
    });
    EXPECT_TRUE(Sim::TrayIcons().empty());
}

// Here the dwell is still 0 on reaching Sleep Now, so NowIcon is loaded, and it goes out as a
// modify because the visit has already added the icon. The delete then carries NowIcon.
TEST_F(WatchCornersTest, HiddenIconFromNeverStraightToNowChangesItsPicture) {
    IconHidden = 1;
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}), 0, 0, 1},
        {InNow, Then(Queries(), {EndDisplayRequest, Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 1},
        {Outside, Then(Queries(), {SaverOn, Tray("NIM_DELETE", NowIcon)}), 0, 0, 0},
    });
    EXPECT_TRUE(Sim::TrayIcons().empty());
}

// The watcher has to go by whether the add succeeded, not by whether it was tried. After a refusal
// the next corner must send NIM_ADD again, as a modify of an icon that is not there fails.
TEST_F(WatchCornersTest, HiddenIconTheShellRefusedIsAddedInTheNextCorner) {
    IconHidden = 1;
    Play({
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_ADD", NowIcon)}), 1, 0, 0, 0, [] { Sim::RefuseShell(true); }},
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}), 1, 0, 1, 0,
         [] { Sim::RefuseShell(false); }},
    });
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
}

// Windows may refuse the flag (perhaps while the session is locked).
TEST_F(WatchCornersTest, RefusedSwitchOnIsTriedAgainOnEachTickOutsideUntilTaken) {
    ShowIcon();
    // While the switch is refused, suppressed stays 1, and that is what makes each tick outside
    // try again. The display request is separate and ends on the first tick outside. Once the
    // fourth tick's switch is accepted, suppressed falls to 0 and the fifth tick leaves the flag
    // alone.
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         1, 0, [] { Sim::RefuseSaverSwitch(true); }},
        {Outside, Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 1, 0,
         [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        {Outside, Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0, 0,
         [] { Sim::RefuseSaverSwitch(false); }},
        {Outside, Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0},
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// The flag and the display request are tracked apart. The second arrival finds suppressed still 1
// but no display request, so it makes the request and loads the picture without a second SaverOff.
// The tick after it is quiet, and leaving then retries the switch.
TEST_F(WatchCornersTest, NeverVisitBeforeARefusedFlagIsTakenBackIsAVisitOfItsOwn) {
    ShowIcon();
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         1, 0, [] { Sim::RefuseSaverSwitch(true); }},
        // The flag is off still: only the display and the picture are this visit's to ask for.
        {InNever, Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {InNever, Queries(), 0, 0, 1},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         0, 0, [] { Sim::RefuseSaverSwitch(false); }},
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// Nothing in this test sets a tip, so the one the icon shows must come from the record filled at
// start.
TEST_F(WatchCornersTest, HiddenIconAddedByTheWatcherCarriesTheTipSetAtStart) {
    IconHidden = 1;
    Play({{InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}), 0, 0, 1}});
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Active");
}

// The second tick reads 800 x 600, where the bottom right pixel is (799, 599). The unmoved cursor
// at (639, 479) now counts as outside, and the tick runs the whole leaving path. No separate
// notice of the change is needed.
TEST_F(WatchCornersTest, ResolutionChangeCountsFromTheNextTick) {
    ShowIcon();
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        // (639, 479) is no corner of an 800 x 600 screen.
        {InNever, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         0, 0, [] { Sim::SetScreen(800, 600); }},
        {POINT{799, 599}, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0,
         0, 1},
    });
    // The program keeps the size read by the latest tick.
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
}

// A failed cursor query must count neither as leaving nor as a tick in the corner: the dwell stays
// 1 across both failed ticks. The first readable one makes it 2 and starts.
TEST_F(WatchCornersTest, UnreadableCursorEndsTheTickUntouched) {
    ShowIcon();
    Play({
        {InNow, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0},
        // The secure desktop: the zeroed position would be the Sleep Now corner.
        {InNow, Queries(), 1, 0, 0, 0, [] { Sim::FailCursorQuery(true); }},
        {InNow, Queries(), 1, 0, 0},
        {InNow, Then(Queries(), {StartSaver, SaverRequested}), 2, 1, 0, 0, [] { Sim::FailCursorQuery(false); }},
    });
}

// Locked during a Sleep Never visit: the screen may go dark, the screen saver
// stays held off, and unlocked in the corner the display is asked for again.
TEST_F(WatchCornersTest, UnreadableCursorEndsTheDisplayRequestOnly) {
    ShowIcon();
    // The second tick ends the display request and the third has nothing left to end. On the
    // fourth the request and the picture come again, but not SaverOff, because suppressed stayed 1
    // throughout.
    Play({
        {InNever, Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1},
        {InNever, Then(Queries(), {EndDisplayRequest}), 0, 0, 1, 0, [] { Sim::FailCursorQuery(true); }},
        {InNever, Queries(), 0, 0, 1, 0, [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        {InNever, Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}), 0, 0, 1, 0,
         [] { Sim::FailCursorQuery(false); }},
        {Outside, Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0,
         0},
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// Each of the three pairs is tried at the four extreme pixels of the screen, so a bad number that
// was taken for some corner would show. All 12 ticks must run the plain outside path.
TEST_F(WatchCornersTest, CornersOutsideZeroToThreeNeverArm) {
    ShowIcon();
    const std::vector<std::pair<Corner, Corner>> pairs = {{NoCorner, NoCorner}, {4, -2}, {INT_MAX, INT_MIN}};
    for (const auto& [now, never] : pairs) {
        Settings.NowCorner = now;
        Settings.NeverCorner = never;
        for (POINT where : {POINT{0, 0}, POINT{639, 0}, POINT{0, 479}, POINT{639, 479}})
            Play({{where, Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}), 0, 0, 0}});
    }
}

// With size 400, TopLeft covers x 0 to 399 and TopRight x 640 - 400 = 240 to 639, so x 320 lies in
// both. Sleep Now must win: the dwell counts 1 and the flag is not touched.
TEST_F(WatchCornersTest, OverlappingSquaresTakeTheSleepNowPath) {
    ShowIcon();
    Settings = {TopLeft, TopRight, 400, 0};
    Play({{POINT{320, 0}, Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}), 1, 0, 0}});
}

// Unlike the test of a frozen visit, nothing has begun here, so the counters must remain at 0 even
// in the corners.
TEST_F(WatchCornersTest, TickWhileInactiveMakesNoCallAnywhere) {
    ShowIcon();
    Active = 0;
    for (POINT where : {InNow, InNever, Outside}) Play({{where, {}, 0, 0, 0}});
}

// Ticks are run directly because the lines built for Play expect the start tip. The path goes
// through a start, a change of corner and two ticks outside, and each picture sent on the way
// carries the tip along.
TEST_F(WatchCornersTest, TipStaysTheOneLastSet) {
    ShowIcon();
    SetTrayTip("Dozwell Inactive");
    for (POINT where : {InNow, InNow, InNever, Outside, Outside}) {
        Sim::MoveCursor(where.x, where.y);
        WatchCorners(Window);
    }
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Inactive");
}

// ---- The tray record --------------------------------------------------------------------

TEST_F(WatchCornersTest, TipAndImageReachTheShellOnlyWithTheNextAddOrModify) {
    ShowIcon();
    SetTrayTip("Dozwell Inactive");
    SetTrayImage(InactiveIcon);
    // Setting the tip makes no call and setting the image only loads the picture. Both change the
    // program's record, while the shell keeps its earlier copy until the modify below.
    EXPECT_THAT(Sim::TakeCalls(), ElementsAre(Load(InactiveIcon)));
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Active");
    EXPECT_EQ(Sim::TrayIcons()[0].icon, ActiveIcon);

    EXPECT_TRUE(ModifyTrayIcon());
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Inactive");
    EXPECT_EQ(Sim::TrayIcons()[0].icon, InactiveIcon);
}

// Fixes the rules of the simulated shell that the watcher tests lean on: modify and delete need an
// icon that is there, add needs one that is not, and a refusing shell adds nothing.
TEST_F(WatchCornersTest, ShellResultsForPresentAndAbsentIcons) {
    EXPECT_FALSE(ModifyTrayIcon());
    EXPECT_FALSE(DeleteTrayIcon());
    EXPECT_TRUE(AddTrayIcon());
    EXPECT_FALSE(AddTrayIcon());
    EXPECT_TRUE(DeleteTrayIcon());
    Sim::RefuseShell(true);
    EXPECT_FALSE(AddTrayIcon());
    EXPECT_TRUE(Sim::TrayIcons().empty());
}

TEST_F(WatchCornersTest, LongTipIsCutToFitTheRecord) {
    const std::string longTip(100, 'x');
    // Dirties the last place of the tip beforehand. If the copy did not write a terminator there,
    // the string would run on through this 'y' and be longer than 63 characters.
    TrayIcon.szTip[63] = 'y';
    SetTrayTip(longTip.c_str());
    EXPECT_EQ(std::string(TrayIcon.szTip), std::string(63, 'x'));
    // A shorter tip has to bring its own terminator, or the rest of the long one would show behind
    // it.
    SetTrayTip("Dozwell Active");
    EXPECT_STREQ(TrayIcon.szTip, "Dozwell Active");
}

}  // namespace
