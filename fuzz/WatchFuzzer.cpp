// The watcher over any settings, screen sizes, cursor positions and
// sequences of Active and IconHidden, checked after every tick against what
// holds for any tick: its state in range, and no more platform calls than
// three queries, one image load, one tray call, one flag change or start,
// one display request and, after a start, the one message that follows it.
#include "FuzzCheck.h"

#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "tests/ProgramState.h"
#include "watch/Hold.h"
#include "watch/Watch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const HWND Window = reinterpret_cast<HWND>(0x1234);

int TickNumber = 0;
// Windows refused a flag switch at some point: the flag no longer follows
// SaverSuppressed then (a refused switch-off still counts as done).
bool SwitchRefused = false;

// Mostly small or ordinary values, where the decisions are; sometimes any.
std::int32_t Small(FuzzedDataProvider& input, std::int32_t low, std::int32_t high) {
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: return input.ConsumeIntegral<std::int32_t>();
        case 1: return input.ConsumeBool() ? INT_MIN : INT_MAX;
        default: return input.ConsumeIntegralInRange<std::int32_t>(low, high);
    }
}

// A coordinate near one of the screen's edges, or anywhere.
std::int32_t Coordinate(FuzzedDataProvider& input, std::int32_t extent) {
    const std::int64_t offset = input.ConsumeIntegralInRange<int>(-4, 4);
    switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
        case 1: return static_cast<std::int32_t>(offset + 1);
        case 2:
        case 3: {
            const std::int64_t near = std::int64_t{extent} + offset - 1;
            return near < INT_MIN || near > INT_MAX ? extent : static_cast<std::int32_t>(near);
        }
        case 4: return input.ConsumeIntegralInRange<std::int32_t>(0, extent > 0 ? extent : 0);
        default: return input.ConsumeIntegral<std::int32_t>();
    }
}

void NewScreen(FuzzedDataProvider& input, std::int32_t& width, std::int32_t& height) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: width = 640, height = 480; break;
        case 1: width = 1024, height = 768; break;
        case 2: width = Small(input, 0, 4000), height = Small(input, 0, 4000); break;
        default: width = input.ConsumeIntegral<std::int32_t>(), height = input.ConsumeIntegral<std::int32_t>(); break;
    }
    Sim::SetScreen(width, height);
}

void NewSettings(FuzzedDataProvider& input) {
    Settings.NowCorner = Small(input, -2, 4);
    Settings.NeverCorner = Small(input, -2, 4);
    Settings.CornerSize = Small(input, -2, 12);
    Settings.LaunchStart = input.ConsumeIntegral<std::int32_t>();
}

// One tick, and everything that must hold after it.
void CheckedTick() {
    ++TickNumber;
    const SettingsRecord settings = Settings;
    const std::int32_t active = Active, iconHidden = IconHidden;
    const std::int32_t dwell = DwellTicks, launched = SaverLaunched, suppressed = SaverSuppressed;
    char tip[sizeof TrayIcon.szTip];
    std::memcpy(tip, TrayIcon.szTip, sizeof tip);
    const int startsBefore = Sim::SaverStarts();
    Sim::TakeCalls();

    const LRESULT result = WatchCorners(Window);
    const std::vector<std::string>& calls = Sim::Calls();

    Check(std::memcmp(&settings, &Settings, sizeof settings) == 0 && Active == active && IconHidden == iconHidden,
          "the tick changed the settings, Active or IconHidden");
    Check(std::memcmp(tip, TrayIcon.szTip, sizeof tip) == 0, "the tick changed the tooltip");
    if (active == 0) {
        Check(calls.empty(), "an inactive tick made a platform call");
        Check(DwellTicks == dwell && SaverLaunched == launched && SaverSuppressed == suppressed,
              "an inactive tick changed the watcher's state");
        Check(result == 0, "an inactive tick returned nonzero");
        return;
    }

    Check(DwellTicks >= 0 && DwellTicks <= 2, "DwellTicks outside 0 to 2");
    Check(SaverLaunched == (DwellTicks == 2 ? 1 : 0), "SaverLaunched is not 1 exactly when DwellTicks is 2");
    Check(SaverSuppressed == 0 || SaverSuppressed == 1, "SaverSuppressed outside 0 and 1");
    // Nobody but the watcher touches the flag here, and it starts on.
    Check(SwitchRefused || Sim::SaverFlag() == (SaverSuppressed == 0),
          "the screen-saver flag disagrees with SaverSuppressed");
    Check(Sim::DisplayKeptOn() == DisplayRequested, "the display request disagrees with DisplayRequested");

    Check(calls.size() >= 3 && calls[0] == "GetSystemMetrics(SM_CXSCREEN)" &&
              calls[1] == "GetSystemMetrics(SM_CYSCREEN)" && calls[2] == "GetCursorPos()",
          "an active tick did not begin with the width, the height and the cursor");
    int loads = 0, trayCalls = 0, flagChanges = 0, starts = 0, displayRequests = 0, posts = 0;
    for (std::size_t i = 3; i < calls.size(); ++i) {
        const std::string& call = calls[i];
        if (StartsWith(call, "LoadIconA("))
            ++loads;
        else if (StartsWith(call, "Shell_NotifyIconA("))
            ++trayCalls;
        else if (StartsWith(call, "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, "))
            ++flagChanges;
        else if (StartsWith(call, "DefWindowProcA(") && call.find("WM_SYSCOMMAND, SC_SCREENSAVE") != std::string::npos)
            ++starts;
        else if (StartsWith(call, "SetThreadExecutionState("))
            ++displayRequests;
        else if (call == "PostMessageA(0x1234, 1026, 0, 0)")
            ++posts;
        else
            Fail("a call that a tick never makes");
    }
    Check(loads <= 1, "more than one image load in a tick");
    // A refused modify is followed by an add, an owed icon's refused add by a modify.
    Check(trayCalls <= 2, "more than two tray calls in a tick");
    Check(flagChanges + starts <= 1, "more than one flag change or screen-saver start in a tick");
    Check(displayRequests <= 1, "more than one display request in a tick");
    Check(posts == starts, "a start without its message, or a message without a start");
    Check(Sim::SaverStarts() - startsBefore == starts, "a screen-saver start that the log does not show");
    Check(starts == 1 || result == 0, "a tick without a start returned nonzero");
}

}  // namespace

extern const char FuzzerName[] = "watch fuzzer";

void PrintWhere() {
    std::fprintf(stderr, "  at tick %d, after these calls:\n", TickNumber);
    for (const std::string& call : Sim::Calls()) std::fprintf(stderr, "  %s\n", call.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    ResetProgramState();
    TickNumber = 0;
    SwitchRefused = false;
    Sim::SetDefWindowProcResult(input.ConsumeIntegral<LRESULT>());

    // The program as start-up leaves it.
    IconHidden = input.ConsumeBool() ? 1 : 0;
    if (input.ConsumeBool()) NewSettings(input);
    LeaveAsStarted(Window, IconHidden == 0);
    std::int32_t width = 640, height = 480;
    if (input.ConsumeBool()) NewScreen(input, width, height);

    while (input.remaining_bytes() > 0 && TickNumber < 200) {
        // What changes before this tick: the cursor mostly, now and then
        // something else that can change between two ticks.
        const auto changes = input.ConsumeIntegral<std::uint8_t>();
        if (changes & 0x01) Sim::MoveCursor(Coordinate(input, width), Coordinate(input, height));
        if ((changes & 0x0E) == 0x02) Active = Active == 0 ? 1 : 0;
        if ((changes & 0x0E) == 0x04) IconHidden = IconHidden == 0 ? 1 : 0;
        if ((changes & 0x0E) == 0x06) NewScreen(input, width, height);
        if ((changes & 0x0E) == 0x08) NewSettings(input);
        if ((changes & 0x30) == 0x10) Sim::FailCursorQuery(input.ConsumeBool());
        if ((changes & 0x30) == 0x20) Sim::RefuseShell(input.ConsumeBool());
        if ((changes & 0xC0) == 0x40) {
            const bool refuse = input.ConsumeBool();
            Sim::RefuseSaverSwitch(refuse);
            SwitchRefused = SwitchRefused || refuse;
        }
        CheckedTick();
    }
    return 0;
}
