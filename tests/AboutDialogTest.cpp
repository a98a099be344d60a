// The About box: what ends it and what leaves it open, alone and opened from
// the tray menu while the program runs.
#include "ProgramRun.h"
#include "shell/AboutDialog.h"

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

std::function<void(HWND)> Post(UINT message, WPARAM wParam) {
    return [=](HWND dialog) { PostMessageA(dialog, message, wParam, 0); };
}

struct InputCase {
    const char* name;
    std::function<void(HWND)> input;
    bool closes;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

const InputCase InputCases[] = {
    {"OkButton", [](HWND dialog) { Sim::Click(dialog, IDOK); }, true},
    {"Enter", [](HWND dialog) { Sim::PressKey(dialog, VK_RETURN); }, true},
    {"Escape", [](HWND dialog) { Sim::PressKey(dialog, VK_ESCAPE); }, true},
    {"CloseBox", [](HWND dialog) { Sim::PressCloseBox(dialog); }, true},
    {"OkWithHighWord", Post(WM_COMMAND, MAKEWPARAM(IDOK, 0xFFFF)), true},
    {"CancelWithHighWord", Post(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0x8001)), true},
    {"CommandZero", Post(WM_COMMAND, 0), false},
    {"CommandThree", Post(WM_COMMAND, 3), false},
    {"CommandOfTheStatics", Post(WM_COMMAND, 0xFFFF), false},
    {"CommandOfTheTrayMenu", Post(WM_COMMAND, CmdAbout), false},
    {"OkInTheHighWordOnly", Post(WM_COMMAND, MAKEWPARAM(0, IDOK)), false},
    {"CancelInTheHighWordOnly", Post(WM_COMMAND, MAKEWPARAM(0, IDCANCEL)), false},
    {"ClickOnAStatic", [](HWND dialog) { Sim::Click(dialog, 0xFFFF); }, false},
    {"OtherKey", [](HWND dialog) { Sim::PressKey(dialog, 'A'); }, false},
    {"Timer", Post(WM_TIMER, 1), false},
    {"UserMessage", Post(WM_USER, IDOK), false},
};

class AboutInputTest : public AboutDialogTest, public testing::WithParamInterface<InputCase> {};

// Alone, so that DialogBoxParamA's result can be seen; OK at 300 ends a box left open.
TEST_P(AboutInputTest, EndsWithZeroOrStaysOpen) {
    const InputCase& c = GetParam();
    AppInstance = Sim::Instance();
    std::vector<int> openAfter;
    OnTopDialog(100, c.input);
    Sim::At(200, [&] { openAfter = DialogTemplates(); });
    ClickOnTop(300, IDOK);

    EXPECT_EQ(DialogBoxParamA(Sim::Instance(), MAKEINTRESOURCEA(AboutDialog), nullptr, AboutDlgProc, 0), 0);
    EXPECT_EQ(Sim::Now(), c.closes ? 100u : 300u);
    EXPECT_EQ(openAfter, c.closes ? std::vector<int>{} : std::vector<int>{AboutDialog});
    EXPECT_THAT(Sim::CallsNamed({"EndDialog"}), ElementsAre("EndDialog(dialog 600, 0)"));
    EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, AboutInputTest, testing::ValuesIn(InputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// From the menu, owned by the main window; the watcher runs on while it is
// open, and the box takes neither the foreground nor anything else.
TEST_F(AboutDialogTest, FromTheMenuTheWatcherRunsOnWhileItIsOpen) {
    std::vector<int> open;
    bool flagWhileOpen = true;
    std::vector<std::string> whileOpen;
    MenuCommand(1500, CmdAbout);
    Sim::At(1700, [] { Sim::MoveCursor(639, 479); });  // the Sleep Never corner
    RecordCalls(1699, 2500, whileOpen);
    Sim::At(2500, [&] {
        open = DialogTemplates();
        flagWhileOpen = Sim::SaverFlag();
    });
    OnTopDialog(2600, [](HWND dialog) { Sim::PressKey(dialog, VK_ESCAPE); });
    CloseProgram(3000);

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(open, std::vector<int>{AboutDialog});
    EXPECT_FALSE(flagWhileOpen);
    EXPECT_THAT(ProgramCalls(whileOpen), Contains("SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, NULL, 0)"));
    EXPECT_THAT(Sim::CallsNamed({"DialogBoxParamA", "EndDialog"}),
                ElementsAre("DialogBoxParamA(instance, 600, Dozwell, procedure, 0)", "EndDialog(dialog 600, 0)"));
    EXPECT_THAT(Sim::CallsNamed({"SetForegroundWindow"}), Not(Contains("SetForegroundWindow(dialog 600)")));
    EXPECT_THAT(Sim::OpenDialogs(), IsEmpty());
}

}  // namespace
