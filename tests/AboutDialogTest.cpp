// The About box: what ends it and what leaves it open, alone and opened from
// the tray menu while the program runs.
#include "ProgramRun.h"
#include "dialogs/AboutDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using namespace ProgramRun;

namespace {

class AboutDialogTest : public ProgramFixture {};

// The returned action captures message and wParam by copy because it runs long after Post has
// returned, once a dialog exists to receive it. lParam is always 0.
std::function<void(HWND)> Post(UINT message, WPARAM wParam) {
    return [=](HWND dialog) { PostMessageA(dialog, message, wParam, 0); };
}

struct InputCase {
    const char* name;
    std::function<void(HWND)> input;
    // True when the input alone ends the box; false when the box must still be open until the test
    // clicks OK.
    bool closes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

// WM_COMMAND carries the control's id in the low word of wParam, and the high-word rows pin that
// down. MAKEWPARAM(IDOK, 0xFFFF) is 0xFFFF0001, whose low word is still 1, so it closes;
// MAKEWPARAM(0, IDOK) is 0x00010000, whose low word is 0, so it doesn't.
const InputCase InputCases[] = {
    {.name = "OkButton", .input = [](HWND dialog) { Sim::Click(dialog, IDOK); }, .closes = true},
    {.name = "Enter", .input = [](HWND dialog) { Sim::PressKey(dialog, VK_RETURN); }, .closes = true},
    {.name = "Escape", .input = [](HWND dialog) { Sim::PressKey(dialog, VK_ESCAPE); }, .closes = true},
    {.name = "CloseBox", .input = [](HWND dialog) { Sim::PressCloseBox(dialog); }, .closes = true},
    {.name = "OkWithHighWord", .input = Post(WM_COMMAND, MAKEWPARAM(IDOK, 0xFFFF)), .closes = true},
    {.name = "CancelWithHighWord", .input = Post(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0x8001)), .closes = true},
    {.name = "CommandZero", .input = Post(WM_COMMAND, 0), .closes = false},
    {.name = "CommandThree", .input = Post(WM_COMMAND, 3), .closes = false},
    {.name = "CommandOfTheStatics", .input = Post(WM_COMMAND, 0xFFFF), .closes = false},
    {.name = "CommandOfTheTrayMenu", .input = Post(WM_COMMAND, CmdAbout), .closes = false},
    {.name = "OkInTheHighWordOnly", .input = Post(WM_COMMAND, MAKEWPARAM(0, IDOK)), .closes = false},
    {.name = "CancelInTheHighWordOnly", .input = Post(WM_COMMAND, MAKEWPARAM(0, IDCANCEL)), .closes = false},
    {.name = "ClickOnAStatic", .input = [](HWND dialog) { Sim::Click(dialog, 0xFFFF); }, .closes = false},
    {.name = "OtherKey", .input = [](HWND dialog) { Sim::PressKey(dialog, 'A'); }, .closes = false},
    {.name = "Timer", .input = Post(WM_TIMER, 1), .closes = false},
    {.name = "UserMessage", .input = Post(WM_USER, IDOK), .closes = false},
};

class AboutInputTest : public AboutDialogTest, public testing::WithParamInterface<InputCase> {};

// Alone, so that DialogBoxParamA's result can be seen; OK at 300 ends a box left open.
TEST_P(AboutInputTest, EndsWithZeroOrStaysOpen) {
    const InputCase& c = GetParam();
    AppInstance = Sim::Instance();
    std::vector<int> openAfter;
    // Everything is scheduled before DialogBoxParamA, which doesn't return until the box has
    // ended.
    OnTopDialog(100, c.input);
    Sim::At(200, [&] { openAfter = DialogTemplates(); });
    ClickOnTop(300, IDOK);

    EXPECT_EQ(DialogBoxParamA(Sim::Instance(), MAKEINTRESOURCEA(AboutDialog), nullptr, AboutDlgProc, 0), 0);
    // The simulated clock shows which input ended the box: 100 for the case's own, 300 for the
    // fallback click. A closing case thus stops before the sample at 200, and openAfter keeps its
    // initial empty value.
    EXPECT_EQ(Sim::Now(), c.closes ? 100u : 300u);
    EXPECT_EQ(openAfter, c.closes ? std::vector<int>{} : std::vector<int>{AboutDialog});
    EXPECT_THAT(Sim::CallsNamed({"EndDialog"}), ElementsAre("EndDialog(dialog 600, 0)"));
    EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
}

// GoogleTest accepts only unique names of letters and digits here, so a new row's name must have
// no spaces or slashes.
INSTANTIATE_TEST_SUITE_P(Inputs, AboutInputTest, testing::ValuesIn(InputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// From the menu, owned by the main window; the watcher runs on while it is
// open, and the box takes neither the foreground nor anything else.
TEST_F(AboutDialogTest, FromTheMenuTheWatcherRunsOnWhileItIsOpen) {
    std::vector<int> open;
    // Starts as true so that the check below fails if the sample at 2500 is never taken.
    bool flagWhileOpen = true;
    std::vector<std::string> whileOpen;
    MenuCommand(1500, CmdAbout);
    Sim::At(1700, [] { Sim::MoveCursor(639, 479); });  // the Sleep Never corner
    // The span opens just before the cursor moves and takes in the tick at 2000, the first to find
    // it in the corner.
    RecordCalls(1699, 2500, whileOpen);
    Sim::At(2500, [&] {
        open = DialogTemplates();
        flagWhileOpen = Sim::SaverFlag();
    });
    // Escape comes after the sample and before the program closes at 3000, so the recorded
    // EndDialog is the key's doing.
    OnTopDialog(2600, [](HWND dialog) { Sim::PressKey(dialog, VK_ESCAPE); });
    CloseProgram(3000);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(open, std::vector<int>{AboutDialog});
    EXPECT_FALSE(flagWhileOpen);
    EXPECT_THAT(ProgramCalls(whileOpen), Contains("SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, NULL, 0)"));
    EXPECT_THAT(Sim::CallsNamed({"DialogBoxParamA", "EndDialog"}),
                ElementsAre("DialogBoxParamA(instance, 600, Dozwell, procedure, 0)", "EndDialog(dialog 600, 0)"));
    // Only the dialog as target is ruled out; calls that name another window pass.
    EXPECT_THAT(Sim::CallsNamed({"SetForegroundWindow"}), Not(Contains("SetForegroundWindow(dialog 600)")));
    EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
}

}  // namespace
