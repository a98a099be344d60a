// The verdicts of the checks whose controls only Windows can answer, from
// what the checker measured: the measuring is Win32, the judging is here,
// pure, so that each control is seen to turn a verdict into a SKIP.
#pragma once

#include "judges/PowerRequests.h"
#include "restore/RegistryValue.h"
#include "verdicts/Verdict.h"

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

// Dozwell's corner watcher ticks once a second.
inline constexpr unsigned TickMs = 1000;
// A planned Sleep Now visit comes to rest this long before one of Dozwell's
// ticks, so that its first tick comes at once and a start on it shows early.
inline constexpr unsigned TickLeadMs = 200;

// A Sleep Now visit, in GetTickCount's ms, which may wrap.
struct SaverVisit {
    std::optional<std::uint32_t> tick{};  // a tick of Dozwell's seen before the visit
    std::uint32_t rested = 0;             // the cursor put into the corner
    std::optional<std::uint32_t> seen{};  // a screen saver first seen running
};

struct SaverStart {
    bool quietBefore = false;               // none ran for 2 s after input, the cursor in the middle
    unsigned limitMs = 8000;                // for each start
    std::string requestFailed{};            // why the checker could not ask for one itself
    std::optional<unsigned> requestRan{};   // ms from the checker's own request (Dozwell's route) until one ran
    std::string fallbackFailed{};           // why the checker could not start the chosen one itself
    std::optional<unsigned> fallbackRan{};  // ms until the one the checker started with /s ran
    std::vector<SaverVisit> visits{};
};

// When the next visit is to come to rest: TickLeadMs before a tick of
// Dozwell's, as TICK shows them, and no sooner than EARLIEST; EARLIEST
// itself when no tick is known.
std::uint32_t PlannedRest(std::optional<std::uint32_t> tick, std::uint32_t earliest);

// Which of a visit's ticks asked for its screen saver. First only where it
// must have been: the second tick comes a whole tick after the first, which
// comes after the rest. Second only where the first could not have been,
// even had its screen saver taken as long as the checker's own (REQUESTMS).
enum class TickSeen { First, Second, Unsure, None };
TickSeen TickOfVisit(const SaverVisit& visit, unsigned requestMs);

// Whether the visits so far tell which tick starts the screen saver.
bool VisitsTell(const SaverStart& seen);

// Why a start of the screen saver cannot be seen here, by the checker's own
// request and start; empty when its own request started one.
std::string SaverRouteUnavailable(const SaverStart& seen);

// sleep-now.saver-starts.
Verdict JudgeSaverStart(const SaverStart& seen);

// launch.saver-starts: a screen saver seen running RAN ms after Dozwell's
// start (none: not within the limit), judged only where the checker's own
// request started one.
Verdict JudgeLaunchStart(const SaverStart& seen, std::optional<unsigned> ran);

// How long sleep-never's rest samples the flag.
inline constexpr unsigned FlagRestMs = 6000;

// Sleep Never's screen-saver flag, sampled through a visit.
struct FlagVisit {
    std::string notOnBefore{};            // why it did not read on before Dozwell started; empty: it did
    bool offAtStart = false;              // it read off once Dozwell ran, before the cursor moved
    std::optional<unsigned> offAfter{};   // ms from the rest in the corner to the first sample reading off
    unsigned restMs = 0;                  // how long it was sampled after that, the cursor still resting
    std::optional<unsigned> onAgainAt{};  // ms after it went off at which a sample read it on again
    std::optional<unsigned> backAfter{};  // ms from the cursor leaving to a sample reading it on
    unsigned neededMs = FlagRestMs;        // how long it must stay off, sampled, while the cursor rests
};

// sleep-never.flag-off (and the long hold's) and sleep-never.flag-back.
Verdict JudgeFlagOff(const FlagVisit& visit);
Verdict JudgeFlagBack(const FlagVisit& visit);

// The profile's value, read before the visit and later at WHEN.
struct ProfileRead {
    std::string when{};
    std::optional<RegistryValue> value{};
};
// sleep-never.profile-untouched: NAME under KEY never differs from BEFORE.
Verdict JudgeProfileUntouched(const std::string& key, const std::string& name, const std::optional<RegistryValue>& before,
                              const std::vector<ProfileRead>& later);

// After No on the notice.
struct NoticeAfterNo {
    bool closed = false;                  // within 3 s of No
    bool shownAgain = false;              // a notice window of Dozwell's showed in the 3 s after it closed
    bool running = false;                 // Dozwell still ran 3 s after those 3 s
    std::optional<unsigned> exitCode{};   // if not
};
// no-saver.no-closes-it.
Verdict JudgeNoClosesIt(const NoticeAfterNo& seen);

// A second Sleep Now visit, with no screen saver chosen.
struct SecondVisit {
    std::string cannot{};   // why there could be no second visit; empty: there was one
    bool noticeAgain = false;
};
// no-saver.once-a-run.
Verdict JudgeOnceARun(const SecondVisit& seen);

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

// RM_APP_TYPE's name for TYPE.
std::string AppTypeName(std::uint32_t type);
// restart-manager.app-type: whether the Restart Manager can close a program
// of that type gracefully, by the end-of-session messages to its windows.
Verdict JudgeAppType(std::uint32_t type);

// What creating and waiting on the checker's mutex answered.
inline constexpr std::uint32_t WaitObject0 = 0;
inline constexpr std::uint32_t WaitAbandoned = 0x80;
inline constexpr std::uint32_t WaitTimeout = 0x102;
struct MutexAnswer {
    bool made = false;         // CreateMutex gave a handle
    std::string error{};       // if not, its error, as ErrorText gives it
    std::uint32_t waited = 0;  // else WaitForSingleObject's answer
};
// Empty when this checker holds the mutex, and so is the only one; else the
// one sentence to end with. A mutex that cannot be made or opened counts as
// held: one checker started with other rights may hold it.
std::string AnotherChecker(const MutexAnswer& answer);

}  // namespace check
