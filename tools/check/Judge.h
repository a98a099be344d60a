// The verdicts of the checks whose controls only Windows can answer, from
// what the checker measured: the measuring is Win32, the judging is here,
// pure, so that each control is seen to turn a verdict into a SKIP.
#pragma once

#include "PowerRequests.h"
#include "Verdicts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

using Answer = std::int32_t;  // an HRESULT of Shell_NotifyIconGetRect
inline constexpr Answer NotImplemented = static_cast<Answer>(0x80004001);

// What the shell answered the checker about icons of its own.
struct IconLookup {
    bool taskbar = false;
    bool getRect = false;     // shell32 has Shell_NotifyIconGetRect
    Answer none = 0;          // for a window that has no icon
    bool probeAdded = false;  // the shell took the checker's probe icon
    Answer probe = 0;         // for that icon, the last try within 3 s
};

// Why icons cannot be looked up here; empty when they can.
std::string IconLookupUnavailable(const IconLookup& lookup);

// start.icon: Dozwell's icon 1 (the last try within 3 s) and icon 2.
Verdict JudgeIcon(const std::string& unavailable, Answer first, Answer second);

// How long after a process's end its icon is looked for, Dozwell's and the
// checker's dead probe's alike.
inline constexpr unsigned IconGoneDelayMs = 1000;

// The checker's probe process added an icon and ended without removing it.
struct DeadIconProbe {
    std::string failed;  // why the probe could not be set up; empty when it was
    Answer after = 0;    // for its icon, IconGoneDelayMs after its end
};

// Empty when the shell keeps a dead process's icon, so that only Dozwell
// can have taken its own away; else what was seen.
std::string DeadIconsUnavailable(const DeadIconProbe& probe);

// The icon-gone checks: Dozwell's icon IconGoneDelayMs after its end.
Verdict JudgeIconGone(const std::string& unavailable, bool ended, Answer after, const std::string& deadUnavailable);

struct SaverStart {
    bool quietBefore = false;               // none ran for 2 s after input, the cursor in the middle
    unsigned limitMs = 8000;                // for each start
    std::optional<unsigned> started{};      // ms from the cursor's rest in the corner
    std::string fallbackFailed{};           // why the checker could not start the chosen one itself
    std::optional<unsigned> fallbackRan{};  // ms until the one the checker started ran
};

// sleep-now.saver-starts.
Verdict JudgeSaverStart(const SaverStart& seen);

// sleep-never.display-request: held while the cursor rests in the corner.
Verdict JudgeRequestHeld(const RequestAnswer& during);
// A request seen held BEFORE, and gone AFTER (WHEN says after what).
Verdict JudgeRequestGone(const RequestAnswer& before, const RequestAnswer& after, const std::string& when);

// The DPI contexts read, by name ("NULL" for none).
inline constexpr const char* PerMonitorV2 = "per-monitor aware v2";
struct DpiAnswers {
    bool lookup = false;           // user32 has GetWindowDpiAwarenessContext
    std::string dozwell;           // Dozwell's window
    std::string undeclared;        // the window of a copy of the checker that declared nothing; empty: none read
    std::string undeclaredFailed;  // why not
    std::string own;               // the checker's own window, declared v2
    std::string declared;          // how that declaration went
};

// start.dpi-awareness.
Verdict JudgeDpi(const DpiAnswers& seen);

struct RmListed {
    unsigned long id = 0;
    std::string name;
};

// Empty when the Restart Manager lists Dozwell, and Dozwell alone, as
// using its exe: RmShutdown would close any other program listed.
std::string RmNotAlone(const std::vector<RmListed>& listed, unsigned long dozwell);

}  // namespace check
