// The watcher's paths through one tick on the simulated desktop, shared by
// the benchmarks, the instruction-count driver and the allocation test: where
// the cursor rests and the state each tick starts from, so that every tick
// takes the same path however many are run.
#pragma once

#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "ProgramState.h"
#include "watch/Watch.h"

#include <cstdint>
#include <ostream>

namespace TickPaths {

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
    {.name = "NoCorner",
     .cursor = {320, 240},
     .active = 1,
     .iconHidden = 0,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "NoCorner/FlagBackOn",
     .cursor = {320, 240},
     .active = 1,
     .iconHidden = 0,
     .dwell = 0,
     .launched = 0,
     .suppressed = 1},
    {.name = "NoCorner/IconHidden",
     .cursor = {320, 240},
     .active = 1,
     .iconHidden = 1,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNow/FirstTick",
     .cursor = {0, 0},
     .active = 1,
     .iconHidden = 0,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNow/FirstTickIconHidden",
     .cursor = {0, 0},
     .active = 1,
     .iconHidden = 1,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNow/SecondTickStarts",
     .cursor = {0, 0},
     .active = 1,
     .iconHidden = 0,
     .dwell = 1,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNow/InsideVisit",
     .cursor = {0, 0},
     .active = 1,
     .iconHidden = 0,
     .dwell = 2,
     .launched = 1,
     .suppressed = 0},
    {.name = "SleepNever/FirstTick",
     .cursor = {639, 479},
     .active = 1,
     .iconHidden = 0,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNever/FirstTickIconHidden",
     .cursor = {639, 479},
     .active = 1,
     .iconHidden = 1,
     .dwell = 0,
     .launched = 0,
     .suppressed = 0},
    {.name = "SleepNever/InsideVisit",
     .cursor = {639, 479},
     .active = 1,
     .iconHidden = 0,
     .dwell = 0,
     .launched = 0,
     .suppressed = 1},
    {.name = "Inactive", .cursor = {0, 0}, .active = 0, .iconHidden = 0, .dwell = 0, .launched = 0, .suppressed = 0},
};

inline void PrintTo(const TickPath& path, std::ostream* out) { *out << path.name; }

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

}  // namespace TickPaths
