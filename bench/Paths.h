// The watcher's paths through one tick on the simulated desktop, shared by
// the benchmarks and the instruction-count driver: where the cursor rests
// and the state each tick starts from, so that every tick takes the same
// path however many are run.
#pragma once

#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "tests/ProgramState.h"
#include "watch/Watch.h"

#include <cstdint>

namespace Bench {

struct TickPath {
    const char* name;
    POINT cursor;
    std::int32_t active, iconHidden;
    // The watcher's state before each tick: DwellTicks, SaverLaunched, and
    // SaverSuppressed with DisplayRequested, which a Sleep Never visit sets together.
    std::int32_t dwell, launched, suppressed;
};

// The default corners (Sleep Now top left, Sleep Never bottom right, size 3)
// on the default 640 x 480 screen.
inline constexpr TickPath Paths[] = {
    {"NoCorner", {320, 240}, 1, 0, 0, 0, 0},
    {"NoCorner/FlagBackOn", {320, 240}, 1, 0, 0, 0, 1},
    {"NoCorner/IconHidden", {320, 240}, 1, 1, 0, 0, 0},
    {"SleepNow/FirstTick", {0, 0}, 1, 0, 0, 0, 0},
    {"SleepNow/SecondTickStarts", {0, 0}, 1, 0, 1, 0, 0},
    {"SleepNow/InsideVisit", {0, 0}, 1, 0, 2, 1, 0},
    {"SleepNever/FirstTick", {639, 479}, 1, 0, 0, 0, 0},
    {"SleepNever/InsideVisit", {639, 479}, 1, 0, 0, 0, 1},
    {"Inactive", {0, 0}, 0, 0, 0, 0, 0},
};

inline const HWND Window = reinterpret_cast<HWND>(0x1234);

// The desktop and the program as start-up leaves them, the icon shown, the
// call log off so that it neither grows nor costs.
inline void Prepare(const TickPath& path) {
    ResetProgramState();
    Sim::SetCallLog(false);
    LeaveAsStarted(Window, true);
    Active = path.active;
    IconHidden = path.iconHidden;
    Sim::MoveCursor(path.cursor.x, path.cursor.y);
}

inline LRESULT Tick(const TickPath& path) {
    DwellTicks = path.dwell;
    SaverLaunched = path.launched;
    SaverSuppressed = path.suppressed;
    DisplayRequested = path.suppressed != 0;
    return WatchCorners(Window);
}

}  // namespace Bench
