// The corner watcher on a 640 x 480 simulated screen: the hit test, then
// visits played tick by tick with the exact calls each tick makes.
#include "ProgramState.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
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
    // Corner takes plain integers, so a case can also hold a number that is no corner, such as 4
    // or INT_MIN.
    Corner corner;
    int x, y, width, height, size;
    bool inside;
};

// GoogleTest finds this function by the type of its argument and uses it to name a failing case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << "corner " << c.corner << " at (" << c.x << ", " << c.y << ") on " << c.width << " x " << c.height
         << ", size " << c.size;
}

class CursorInCornerTest : public testing::TestWithParam<HitCase> {};

// Runs once for each HitCase in the list below, so a new case needs no new test code.
TEST_P(CursorInCornerTest, MatchesTheCornerSquare) {
    const HitCase& c = GetParam();
    EXPECT_EQ(CursorInCorner(c.corner, c.x, c.y, c.width, c.height, c.size), c.inside);
}

// A left or top band is x < size or y < size, a right or bottom band x >= width - size or y >=
// height - size. With size 3 on 640 the right band starts at 640 - 3 = 637. With size INT_MIN the
// start is 640 + 2147483648 = 2147484288, beyond INT_MAX, so nothing is inside; in 32 bits it
// would wrap to -2147483008 and INT_MAX would wrongly count as inside.
INSTANTIATE_TEST_SUITE_P(
    Bands, CursorInCornerTest,
    testing::Values(
        // Size 1: each corner is its one pixel.
        HitCase{.corner = TopLeft, .x = 0, .y = 0, .width = 640, .height = 480, .size = 1, .inside = true},
        HitCase{.corner = TopRight, .x = 639, .y = 0, .width = 640, .height = 480, .size = 1, .inside = true},
        HitCase{.corner = BottomLeft, .x = 0, .y = 479, .width = 640, .height = 480, .size = 1, .inside = true},
        HitCase{.corner = BottomRight, .x = 639, .y = 479, .width = 640, .height = 480, .size = 1, .inside = true},
        HitCase{.corner = TopLeft, .x = 1, .y = 0, .width = 640, .height = 480, .size = 1, .inside = false},
        HitCase{.corner = TopRight, .x = 638, .y = 0, .width = 640, .height = 480, .size = 1, .inside = false},
        HitCase{.corner = TopLeft, .x = 0, .y = 1, .width = 640, .height = 480, .size = 1, .inside = false},
        HitCase{.corner = BottomRight, .x = 639, .y = 478, .width = 640, .height = 480, .size = 1, .inside = false},
        // Size 3: TopRight is x 637..639, y 0..2.
        HitCase{.corner = TopRight, .x = 637, .y = 0, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = TopRight, .x = 639, .y = 2, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = TopRight, .x = 636, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = TopRight, .x = 637, .y = 3, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = TopLeft, .x = 2, .y = 2, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = BottomLeft, .x = 2, .y = 477, .width = 640, .height = 480, .size = 3, .inside = true},
        // A corner belongs to its own square only.
        HitCase{.corner = TopLeft, .x = 639, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = BottomLeft, .x = 0, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        // Size 0 and below: nothing on the screen is in any corner.
        HitCase{.corner = TopLeft, .x = 0, .y = 0, .width = 640, .height = 480, .size = 0, .inside = false},
        HitCase{.corner = BottomRight, .x = 639, .y = 479, .width = 640, .height = 480, .size = 0, .inside = false},
        HitCase{.corner = TopLeft, .x = 0, .y = 0, .width = 640, .height = 480, .size = -5, .inside = false},
        HitCase{.corner = BottomRight, .x = 639, .y = 479, .width = 640, .height = 480, .size = -5, .inside = false},
        // The bands have no outer limit: positions off the primary screen count.
        HitCase{.corner = TopLeft, .x = -10, .y = 0, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = TopRight, .x = 640, .y = 0, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = BottomRight, .x = 5000, .y = 5000, .width = 640, .height = 480, .size = 3, .inside = true},
        HitCase{.corner = BottomLeft, .x = -1, .y = 480, .width = 640, .height = 480, .size = 3, .inside = true},
        // Only 0 to 3 are corners.
        HitCase{.corner = NoCorner, .x = 0, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = 4, .x = 639, .y = 479, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = -2, .x = 0, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        HitCase{.corner = INT_MIN, .x = 0, .y = 0, .width = 640, .height = 480, .size = 3, .inside = false},
        // Extreme sizes: width - size would overflow 32 bits.
        HitCase{.corner = TopLeft,
                .x = INT_MIN,
                .y = INT_MIN,
                .width = 640,
                .height = 480,
                .size = INT_MIN,
                .inside = false},
        HitCase{.corner = BottomRight,
                .x = INT_MAX,
                .y = INT_MAX,
                .width = 640,
                .height = 480,
                .size = INT_MIN,
                .inside = false},
        HitCase{.corner = BottomRight,
                .x = INT_MIN,
                .y = INT_MIN,
                .width = 640,
                .height = 480,
                .size = INT_MIN + 1,
                .inside = false},
        HitCase{.corner = TopLeft, .x = 639, .y = 479, .width = 640, .height = 480, .size = INT_MAX, .inside = true},
        HitCase{.corner = BottomRight, .x = 0, .y = 0, .width = 640, .height = 480, .size = INT_MAX, .inside = true},
        HitCase{.corner = BottomRight,
                .x = INT_MIN,
                .y = INT_MIN,
                .width = INT_MIN,
                .height = INT_MIN,
                .size = INT_MAX,
                .inside = true},
        HitCase{
            .corner = TopLeft, .x = INT_MAX, .y = 0, .width = 640, .height = 480, .size = INT_MAX, .inside = false}));

// ---- Ticks --------------------------------------------------------------------------------

const HWND Window = reinterpret_cast<HWND>(0x1234);

// The three calls that open each tick while watching is on, in this order. The screen is measured
// anew each time, which is how a change of resolution is noticed without a message.
std::vector<std::string> Queries() {
    return {"GetSystemMetrics(SM_CXSCREEN)", "GetSystemMetrics(SM_CYSCREEN)", "GetCursorPos()"};
}

// Like the tray text of a full run, but with the number of the Window handle in place of a window
// name. The tip has a default because the visits to the corners change the picture and not the
// tip.
std::string Tray(const char* message, int icon, const char* tip = "Dozwell Active") {
    return std::string("Shell_NotifyIconA(") + message + ", {88, 0x1234, 1, 7, 1024, icon " + std::to_string(icon) +
           ", \"" + tip + "\"})";
}

// A change of picture shows as this call just before the tray call that sends it; a tick that
// keeps the picture has neither.
std::string Load(int icon) { return "LoadIconA(instance, " + std::to_string(icon) + ")"; }

// The last argument, 0, makes the change for the running session without writing it to the user's
// profile.
const std::string SaverOff = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, NULL, 0)";
const std::string SaverOn = "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, NULL, 0)";
// The start goes through the default handling of the window's own system command, and the tick
// hands the result of this call back to its caller.
const std::string StartSaver = "DefWindowProcA(0x1234, WM_SYSCOMMAND, SC_SCREENSAVE, 0)";
// After a start, the check for a chosen screen saver waits for its own message.
const std::string SaverRequested = "PostMessageA(0x1234, 1026, 0, 0)";
// ES_CONTINUOUS makes the request last until the next call that carries it. Without it the call
// would just reset the idle timer once and would have to be repeated.
const std::string KeepDisplayOn = "SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED)";
// ES_CONTINUOUS with no other flag takes back the lasting request, so the display may sleep again.
const std::string EndDisplayRequest = "SetThreadExecutionState(ES_CONTINUOUS)";

// Takes its first list by value and appends to that copy, so the list a caller passes in stays as
// it was.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The default corners on the default screen.
constexpr POINT InNow = {0, 0};
// The last pixel each way, 640 - 1 and 480 - 1. It is in the bottom right corner for any size from
// 1 up.
constexpr POINT InNever = {639, 479};
// The centre of the screen, well clear of each corner at the default size of 3.
constexpr POINT Outside = {320, 240};

// One tick: what to do before it, where the cursor stands, and the calls and state it should
// leave. State carries over from step to step, so a step is right only after the ones before it.
struct Step {
    POINT cursor;
    std::vector<std::string> calls;
    // dwell counts the Sleep Now ticks of a visit and stops at 2; launched is 1 from the start of
    // the screen saver until the visit ends; suppressed is 1 for as long as the flag is held off.
    int dwell, launched, suppressed;
    // A tick returns 0 unless it starts the screen saver, so most steps leave this out.
    LRESULT result = 0;
    // Runs before the cursor is moved, either to change the simulation or to check what the
    // previous tick left; when empty, it is skipped.
    std::function<void()> before = {};
};

// The ticks that recur with the icon shown: the first in each corner, the
// first out of Sleep Never, and one more outside.
const Step FirstInNow = {.cursor = InNow,
                         .calls = Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}),
                         .dwell = 1,
                         .launched = 0,
                         .suppressed = 0};
// Fits a visit that begins here with the flag on and the icon shown. The strings it uses are built
// at start-up in the order they stand in the file, so these steps have to stay below them.
const Step FirstInNever = {
    .cursor = InNever,
    .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
    .dwell = 0,
    .launched = 0,
    .suppressed = 1};
// Fits only a cursor that comes straight from the Sleep Never corner. By way of Sleep Now the
// display request has ended already, and that call is missing.
const Step OutOfNever = {
    .cursor = Outside,
    .calls = Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
    .dwell = 0,
    .launched = 0,
    .suppressed = 0};
// Resting outside is not silent: the picture is loaded and sent again at each tick, which is also
// how an icon the shell has lost gets noticed.
const Step RestingOutside = {.cursor = Outside,
                             .calls = Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
                             .dwell = 0,
                             .launched = 0,
                             .suppressed = 0};

// The tests call the tick function directly, without a timer or a message loop, so each call is
// exactly one tick.
class WatchCornersTest : public testing::Test {
protected:
    // Leaves the tray empty, with the tip and picture of a start in the record. A test then either
    // adds the icon with ShowIcon or sets IconHidden, in both cases before its first tick.
    void SetUp() override {
        ResetProgramState();
        LeaveAsStarted(Window, false);
    }

    // A failed ASSERT leaves this helper and not the test that called it. The add is dropped from
    // the record so that a test that reads the calls without Play does not find it there.
    void ShowIcon() {
        ASSERT_TRUE(AddTrayIcon());
        Sim::TakeCalls();
    }

    // The order within a step matters: preparation and cursor move first, then the record is
    // emptied, so that what is compared afterwards comes from the tick alone. A test may call this
    // several times, and the state goes on from one call to the next.
    void Play(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            // Counts from 1, so "tick 1" in a failure is the first step of the list.
            SCOPED_TRACE("tick " + std::to_string(i + 1));
            if (step.before) step.before();
            Sim::MoveCursor(step.cursor.x, step.cursor.y);
            Sim::TakeCalls();
            EXPECT_EQ(WatchCorners(Window), step.result);
            EXPECT_THAT(Sim::TakeCalls(), ElementsAreArray(step.calls));
            EXPECT_EQ(DwellTicks, step.dwell);
            EXPECT_EQ(SaverLaunched, step.launched);
            EXPECT_EQ(SaverSuppressed, step.suppressed);
            // Compares the program's own note of the display request with what the simulation
            // really holds, after each tick, so the two cannot drift apart unnoticed even where a
            // test says nothing about the display.
            EXPECT_EQ(DisplayRequested, Sim::DisplayKeptOn());
        }
    }
};

// The first tick only changes the picture and the second starts the screen saver, so a cursor that
// passes through for one tick starts nothing. Once launched is 1 further ticks make just the
// queries, and a tick outside sets the count back so that the next visit begins at 1 again.
TEST_F(WatchCornersTest, SleepNowVisitShowsThenStartsOnceThenRests) {
    ShowIcon();
    // 42 is just a value that differs from 0; the tick that starts the screen saver has to return
    // it, and the others still return 0.
    Sim::SetDefWindowProcResult(42);
    Play({
        FirstInNow,
        {.cursor = InNow,
         .calls = Then(Queries(), {StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 0,
         .result = 42},
        {.cursor = InNow, .calls = Queries(), .dwell = 2, .launched = 1, .suppressed = 0},
        {.cursor = InNow, .calls = Queries(), .dwell = 2, .launched = 1, .suppressed = 0},
        RestingOutside,
        FirstInNow,
    });
    EXPECT_EQ(Sim::SaverStarts(), 1);
    EXPECT_TRUE(Sim::SaverFlag());
}

// Entering makes the calls once and staying makes none, since suppressed is already 1. The flag is
// checked between two ticks to show that it stays off in the meantime.
TEST_F(WatchCornersTest, SleepNeverVisitHoldsTheFlagOffUntilTheCursorLeaves) {
    ShowIcon();
    Play({
        FirstInNever,
        {.cursor = InNever,
         .calls = Queries(),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        OutOfNever,
        // Every tick outside repeats its tray call, but the flag is given back once.
        RestingOutside,
    });
    EXPECT_TRUE(Sim::SaverFlag());
    EXPECT_EQ(Sim::SaverStarts(), 0);
}

// The screen saver stays held off through the whole visit, but the display
// is kept on only while the cursor rests in the Sleep Never corner.
TEST_F(WatchCornersTest, NowToNeverAndBackIsOneVisit) {
    ShowIcon();
    // The dwell count goes 1, 1, 2, 2, 2, 0: a tick in Sleep Never neither adds to it nor resets
    // it, so the return to Sleep Now is the second tick and starts at once. The last step has no
    // call to end the display request, because the move into Sleep Now before it has made that
    // call.
    Play({
        FirstInNow,
        {.cursor = InNever,
         .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 1},
        // Back in Sleep Now: the second tick of the visit starts, no picture change.
        {.cursor = InNow,
         .calls = Then(Queries(), {EndDisplayRequest, StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 1},
        {.cursor = InNever,
         .calls = Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 1},
        {.cursor = InNow, .calls = Then(Queries(), {EndDisplayRequest}), .dwell = 2, .launched = 1, .suppressed = 1},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0},
    });
    EXPECT_EQ(Sim::SaverStarts(), 1);
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    // The tray kept NeverIcon when the cursor was back in Sleep Now, since that picture is set at
    // a dwell count of 1 alone; leaving puts ActiveIcon back.
    EXPECT_EQ(Sim::TrayIcons()[0].icon, ActiveIcon);
}

// The display may sleep while the screen saver that the flick started runs.
TEST_F(WatchCornersTest, NeverToNowKeepsTheFlagOffThroughTheStart) {
    ShowIcon();
    // Moving into Sleep Now gives up the display at once but not the flag, which is given back
    // outside both corners. So suppressed is 1 throughout, and the screen saver is started while
    // the flag is off.
    Play({
        FirstInNever,
        {.cursor = InNow,
         .calls = Then(Queries(), {EndDisplayRequest, Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 1},
        {.cursor = InNow,
         .calls = Then(Queries(), {StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 1,
         .result = 0,
         .before = [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        // Back in the Sleep Never corner: the display again, the flag not a second time.
        {.cursor = InNever,
         .calls = Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 1},
        OutOfNever,
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// A tick with Active at 0 returns before it looks at the cursor, so even a position outside does
// not reset the count. It stays at 1 through both inactive ticks, and the next Sleep Now tick
// makes it 2 and starts.
TEST_F(WatchCornersTest, InactiveTicksFreezeTheVisit) {
    ShowIcon();
    Play({
        FirstInNow,
        {.cursor = Outside,
         .calls = {},
         .dwell = 1,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Active = 0; }},
        {.cursor = InNever, .calls = {}, .dwell = 1, .launched = 0, .suppressed = 0},
        // Watching again, still in the same visit: this is its second Sleep Now tick.
        {.cursor = InNow,
         .calls = Then(Queries(), {StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 0,
         .result = 0,
         .before = [] { Active = 1; }},
    });
}

// Because such a tick makes no call, a flag held off stays off even with the cursor outside;
// giving it back has to wait for a tick with watching on.
TEST_F(WatchCornersTest, InactiveTickLeavesAHeldFlagOff) {
    ShowIcon();
    Play({
        FirstInNever,
        {.cursor = Outside,
         .calls = {},
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Active = 0; }},
    });
    EXPECT_FALSE(Sim::SaverFlag());
}

// Outside, a hidden icon is deleted at each tick without asking whether it is there. The picture
// in that call is the one last loaded: ActiveIcon before the first visit and NeverIcon after, as
// no picture is loaded for a delete.
TEST_F(WatchCornersTest, HiddenIconExistsOnlyDuringAVisit) {
    IconHidden = 1;
    Play({
        {.cursor = Outside,
         .calls = Then(Queries(), {Tray("NIM_DELETE", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0},
        {.cursor = InNow,
         .calls = Then(Queries(), {Load(NowIcon), Tray("NIM_ADD", NowIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { EXPECT_TRUE(Sim::TrayIcons().empty()); }},
        {.cursor = InNow,
         .calls = Then(Queries(), {StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 0,
         .result = 0,
         .before = [] { EXPECT_EQ(Sim::TrayIcons().size(), 1u); }},
        // Straight into the other corner: the icon the visit added changes its picture.
        {.cursor = InNever,
         .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 1},
        {.cursor = InNow, .calls = Then(Queries(), {EndDisplayRequest}), .dwell = 2, .launched = 1, .suppressed = 1},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, Tray("NIM_DELETE", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before =
             [] {
                 // A failed ASSERT ends only this function, and the tick is still played. The
                 // picture is NeverIcon although the cursor was last in Sleep Now, because the
                 // dwell count was past 1 there.
                 ASSERT_EQ(Sim::TrayIcons().size(), 1u);
                 EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
             }},
        {.cursor = Outside,
         .calls = Then(Queries(), {Tray("NIM_DELETE", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { EXPECT_TRUE(Sim::TrayIcons().empty()); }},
    });
    EXPECT_TRUE(Sim::TrayIcons().empty());
}

// The first corner of a visit adds the icon and the second modifies it, whichever of the two
// corners comes first.
TEST_F(WatchCornersTest, HiddenIconFromNeverStraightToNowChangesItsPicture) {
    IconHidden = 1;
    Play({
        {.cursor = InNever,
         .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1},
        {.cursor = InNow,
         .calls = Then(Queries(), {EndDisplayRequest, Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 1},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, Tray("NIM_DELETE", NowIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0},
    });
    EXPECT_TRUE(Sim::TrayIcons().empty());
}

// Refused, the visit's icon is owed: its add is followed by a modify (the
// shell may have taken the add after all), and the next picture asks again.
TEST_F(WatchCornersTest, HiddenIconTheShellRefusedIsAskedForAgainInTheNextCorner) {
    IconHidden = 1;
    // The first tick is refused twice, add and then modify. The next corner therefore sends
    // NIM_ADD again instead of the usual NIM_MODIFY, and the shell takes it this time.
    Play({
        {.cursor = InNow,
         .calls = Then(Queries(), {Load(NowIcon), Tray("NIM_ADD", NowIcon), Tray("NIM_MODIFY", NowIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::RefuseShell(true); }},
        {.cursor = InNever,
         .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}),
         .dwell = 1,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Sim::RefuseShell(false); }},
    });
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
}

// A shell that no longer has the icon (a restart whose notice never came)
// refuses the modify: the icon is added again at once, and only then.
TEST_F(WatchCornersTest, IconTheShellLostIsAddedAgainAtTheRefusedModify) {
    ShowIcon();
    // The order here is modify and then add, the reverse of a refused add. After the add has
    // worked, the next ticks are back to a single modify, so the icon is not added twice.
    Play({
        {.cursor = Outside,
         .calls = Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon), Tray("NIM_ADD", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::LoseIcons(); }},
        RestingOutside,
        FirstInNever,
    });
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].icon, NeverIcon);
}

// Windows may refuse the flag (perhaps while the session is locked).
TEST_F(WatchCornersTest, RefusedSwitchOnIsTriedAgainOnEachTickOutsideUntilTaken) {
    ShowIcon();
    // A refused call leaves suppressed at 1, and that is what makes the next tick outside ask
    // again. The display request is ended only once, as that call was not refused, and the dwell
    // count is reset at the first tick outside whatever the answer.
    Play({
        FirstInNever,
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Sim::RefuseSaverSwitch(true); }},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::RefuseSaverSwitch(false); }},
        RestingOutside,
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

TEST_F(WatchCornersTest, NeverVisitBeforeARefusedFlagIsTakenBackIsAVisitOfItsOwn) {
    ShowIcon();
    // The first tick outside ends the visit although the flag could not be given back. The new
    // visit therefore loads its picture again, but makes no call to switch the flag off, since
    // suppressed is still 1. When it ends, one call gives the flag back for both.
    Play({
        FirstInNever,
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Sim::RefuseSaverSwitch(true); }},
        // The flag is off still: only the display and the picture are this visit's to ask for.
        {.cursor = InNever,
         .calls = Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1},
        {.cursor = InNever, .calls = Queries(), .dwell = 0, .launched = 0, .suppressed = 1},
        {.cursor = Outside,
         .calls = Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::RefuseSaverSwitch(false); }},
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

// An add sends the whole record, so the tip set at the start must still be in it although no icon
// has carried it to the shell before.
TEST_F(WatchCornersTest, HiddenIconAddedByTheWatcherCarriesTheTipSetAtStart) {
    IconHidden = 1;
    Play({{.cursor = InNever,
           .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_ADD", NeverIcon)}),
           .dwell = 0,
           .launched = 0,
           .suppressed = 1}});
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Active");
}

TEST_F(WatchCornersTest, ResolutionChangeCountsFromTheNextTick) {
    ShowIcon();
    // On a screen of 800 the right band at size 3 starts at 800 - 3 = 797, so a cursor that has
    // not moved from 639 is now outside, and the tick ends the visit. The new corner is at 799,
    // 599.
    Play({
        FirstInNever,
        // (639, 479) is no corner of an 800 x 600 screen.
        {.cursor = InNever,
         .calls = Then(Queries(), {SaverOn, EndDisplayRequest, Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::SetScreen(800, 600); }},
        {.cursor = POINT{799, 599},
         .calls = Then(Queries(), {SaverOff, KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1},
    });
    // The size measured by the last tick is kept in these two, so they show the new screen after
    // the run.
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 600);
}

TEST_F(WatchCornersTest, UnreadableCursorEndsTheTickUntouched) {
    ShowIcon();
    // When GetCursorPos fails, the tick stops after its queries. The dwell count stays at 1 over
    // both failed ticks instead of reaching 2, and the first readable tick in the corner makes it
    // 2 and starts.
    Play({
        FirstInNow,
        // The secure desktop: the zeroed position would be the Sleep Now corner.
        {.cursor = InNow,
         .calls = Queries(),
         .dwell = 1,
         .launched = 0,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::FailCursorQuery(true); }},
        {.cursor = InNow, .calls = Queries(), .dwell = 1, .launched = 0, .suppressed = 0},
        {.cursor = InNow,
         .calls = Then(Queries(), {StartSaver, SaverRequested}),
         .dwell = 2,
         .launched = 1,
         .suppressed = 0,
         .result = 0,
         .before = [] { Sim::FailCursorQuery(false); }},
    });
}

// Locked during a Sleep Never visit: the screen may go dark, the screen saver
// stays held off, and unlocked in the corner the display is asked for again.
TEST_F(WatchCornersTest, UnreadableCursorEndsTheDisplayRequestOnly) {
    ShowIcon();
    // The end of the request is called for once; the second failed tick has nothing left to end.
    // When the cursor can be read again the request is made anew, and the picture is sent with it,
    // though NeverIcon was still showing.
    Play({
        FirstInNever,
        {.cursor = InNever,
         .calls = Then(Queries(), {EndDisplayRequest}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Sim::FailCursorQuery(true); }},
        {.cursor = InNever,
         .calls = Queries(),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { EXPECT_FALSE(Sim::SaverFlag()); }},
        {.cursor = InNever,
         .calls = Then(Queries(), {KeepDisplayOn, Load(NeverIcon), Tray("NIM_MODIFY", NeverIcon)}),
         .dwell = 0,
         .launched = 0,
         .suppressed = 1,
         .result = 0,
         .before = [] { Sim::FailCursorQuery(false); }},
        OutOfNever,
    });
    EXPECT_TRUE(Sim::SaverFlag());
}

TEST_F(WatchCornersTest, CornersOutsideZeroToThreeNeverArm) {
    ShowIcon();
    // Each pair gives the Sleep Now and Sleep Never corner in turn, and each is tried in all four
    // corners of the screen. The twelve ticks all have to behave as if the cursor were outside.
    const std::vector<std::pair<Corner, Corner>> pairs = {{NoCorner, NoCorner}, {4, -2}, {INT_MAX, INT_MIN}};
    for (const auto& [now, never] : pairs) {
        Settings.NowCorner = now;
        Settings.NeverCorner = never;
        for (POINT where : {POINT{0, 0}, POINT{639, 0}, POINT{0, 479}, POINT{639, 479}})
            Play({{.cursor = where,
                   .calls = Then(Queries(), {Load(ActiveIcon), Tray("NIM_MODIFY", ActiveIcon)}),
                   .dwell = 0,
                   .launched = 0,
                   .suppressed = 0}});
    }
}

TEST_F(WatchCornersTest, OverlappingSquaresTakeTheSleepNowPath) {
    ShowIcon();
    // With a size of 400 the left square covers x up to 399 and the right one starts at 640 - 400
    // = 240, so 320, 0 lies in both. Sleep Now is taken, and the flag and the display are left
    // alone.
    Settings = {TopLeft, TopRight, 400, 0};
    Play({{.cursor = POINT{320, 0},
           .calls = Then(Queries(), {Load(NowIcon), Tray("NIM_MODIFY", NowIcon)}),
           .dwell = 1,
           .launched = 0,
           .suppressed = 0}});
}

// Not even the screen size or the cursor is asked for, wherever the cursor stands.
TEST_F(WatchCornersTest, TickWhileInactiveMakesNoCallAnywhere) {
    ShowIcon();
    Active = 0;
    for (POINT where : {InNow, InNever, Outside})
        Play({{.cursor = where, .calls = {}, .dwell = 0, .launched = 0, .suppressed = 0}});
}

TEST_F(WatchCornersTest, TipStaysTheOneLastSet) {
    ShowIcon();
    SetTrayTip("Dozwell Inactive");
    // Goes through a start, a change of corner and two ticks outside, each of which may send the
    // record. Only the end result counts here, so the ticks are called without Play.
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
    // Setting the tip makes no call and setting the image only loads it: both change the record,
    // while the shell keeps its own copy from the last add or modify.
    EXPECT_THAT(Sim::TakeCalls(), ElementsAre(Load(InactiveIcon)));
    ASSERT_EQ(Sim::TrayIcons().size(), 1u);
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Active");
    EXPECT_EQ(Sim::TrayIcons()[0].icon, ActiveIcon);

    EXPECT_TRUE(ModifyTrayIcon());
    EXPECT_EQ(Sim::TrayIcons()[0].tip, "Dozwell Inactive");
    EXPECT_EQ(Sim::TrayIcons()[0].icon, InactiveIcon);
}

// The calls build on each other, so their order matters: with no icon, modify and delete fail; the
// first add works; a second fails because the icon is there already; and the delete works once
// there is one to take away.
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
    // Fills the last byte of the 64-byte field beforehand, so the test fails if the cut leaves out
    // the closing null. Of the 100 letters 63 fit, with the null as the 64th byte.
    TrayIcon.szTip[63] = 'y';
    SetTrayTip(longTip.c_str());
    EXPECT_EQ(std::string(TrayIcon.szTip), std::string(63, 'x'));
    // A shorter tip over a longer one has to end at its own null, so that nothing of the old tip
    // shows behind it.
    SetTrayTip("Dozwell Active");
    EXPECT_STREQ(TrayIcon.szTip, "Dozwell Active");
}

}  // namespace
