/*
 * Turns what the checker measured into verdicts on the tray icon, the screen saver's start and
 * flag, the notice, display requests, DPI awareness and the Restart Manager, and into the reasons
 * why a measurement tells nothing here. The pattern throughout is that controls come first: an
 * answer about Dozwell counts only where the same question, asked of something known, was answered
 * rightly, and otherwise the verdict is a SKIP. The order of the tests therefore matters, as later
 * ones rely on what earlier ones ruled out. For the screen saver, PlannedRest times each visit,
 * TickOfVisit sorts it and VisitsTell ends the series before JudgeSaverStart judges it.
 */
#include "judges/Judge.h"

#include <algorithm>
#include <cstdio>

namespace check {

namespace {

// Answers are read as HRESULTs: negative is failure, and zero or above is success, S_FALSE
// included.
bool Found(Answer answer) { return answer >= 0; }

std::string Hex(Answer answer) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(answer)));
    return text;
}

// Tenths are cut off, not rounded: 1990 ms reads "1.9 s".
std::string Seconds(unsigned ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u s", ms / 1000, ms % 1000 / 100);
    return text;
}

}  // namespace

// Each test relies on the ones before it. The window without an icon comes before the probe,
// because a function that finds everything would find the probe too and prove nothing.
std::string IconLookupUnavailable(const IconLookup& lookup) {
    if (!lookup.taskbar) return "no taskbar on this desktop (no window of class Shell_TrayWnd)";
    if (!lookup.getRect) return "shell32 has no Shell_NotifyIconGetRect (Windows before 7)";
    // Tested by itself because E_NOTIMPL is a failure code, and would otherwise pass for the right
    // answer about a window without an icon.
    if (lookup.none == NotImplemented)
        return "Shell_NotifyIconGetRect answers E_NOTIMPL (0x80004001): the shell cannot say which icons it holds";
    if (Found(lookup.none))
        return "Shell_NotifyIconGetRect answers " + Hex(lookup.none) + " for a window that has no icon";
    if (!lookup.probeAdded) return "the shell refused the checker's own probe icon (Shell_NotifyIcon NIM_ADD failed)";
    if (!Found(lookup.probe))
        return "Shell_NotifyIconGetRect does not find the checker's own probe icon, which the shell took: it answers " +
               Hex(lookup.probe) + " for 3 s after its add";
    return {};
}

// Icon 2 is the control on Dozwell's own window: if an icon that was never added is found as well,
// finding icon 1 says nothing.
Verdict JudgeIcon(const std::string& unavailable, Answer first, Answer second) {
    if (!unavailable.empty()) return Skip(unavailable);
    if (!Found(first))
        return Fail("Shell_NotifyIconGetRect finds no icon 1 of Dozwell's window within 3 s of its start (it answers " +
                    Hex(first) + "), while it finds the checker's own probe icon");
    if (Found(second))
        return Skip("Shell_NotifyIconGetRect also finds an icon 2 of Dozwell's window, which it never adds (" +
                    Hex(second) + ")");
    return Pass();
}

// The probe process ends without removing its icon, and the lookup must still find that icon
// afterwards. Only then does an absent icon mean that Dozwell took its own away.
std::string DeadIconsUnavailable(const DeadIconProbe& probe) {
    if (!probe.failed.empty()) return probe.failed;
    if (!Found(probe.after))
        return "the shell drops the icon of a process that ended by itself: the checker's probe process's icon was "
               "gone " +
               std::to_string(IconGoneDelayMs) + " ms after its end, so an absent icon says nothing of Dozwell";
    return {};
}

// An icon still found fails whatever the dead probe showed. The probe matters only for an absent
// icon, so its reason is looked at last.
Verdict JudgeIconGone(const std::string& unavailable, bool ended, Answer after, const std::string& deadUnavailable) {
    if (!unavailable.empty()) return Skip(unavailable);
    if (!ended) return Fail("Dozwell did not end");
    if (Found(after))
        return Fail("Shell_NotifyIconGetRect still finds icon 1 of Dozwell's window " +
                    std::to_string(IconGoneDelayMs) + " ms after its end");
    if (!deadUnavailable.empty()) return Skip(deadUnavailable);
    return Pass();
}

namespace {

// What GetTickCount and a timer's ticks may be off by: the clock's step and
// a tick dispatched a little early or late.
constexpr unsigned ClockSlackMs = 100;
// How far a tick seen through the flag may be from where a later one comes.
constexpr unsigned TickErrorMs = 150;
// Visits that agree on the second tick before a PASS, and visits at most.
constexpr std::size_t SecondsToPass = 2;
// At this many visits VisitsTell stops the series, and JudgeSaverStart skips if too few of them
// were clear.
constexpr std::size_t MostVisits = 5;

std::string Hundredths(unsigned ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u s", ms / 1000, ms % 1000 / 10);
    return text;
}

// How soon after the rest the visit's first tick came, at the latest.
unsigned FirstTickBy(const SaverVisit& visit) {
    // With no tick known, the first may come up to a whole period after the rest.
    if (!visit.tick) return TickMs;
    // How far into the timer's period the rest fell. Were TickMs 1000, a rest 300 ms into it would
    // give 1000 - 300 + 150 = 850; one 100 ms into it would give 1050, cut to 1000.
    const std::uint32_t since = (visit.rested - *visit.tick) % TickMs;
    return std::min(TickMs, TickMs - since + TickErrorMs);
}

std::string VisitTimes(const SaverStart& seen) {
    std::string text;
    for (std::size_t i = 0; i < seen.visits.size(); ++i) {
        const SaverVisit& visit = seen.visits[i];
        text += (text.empty() ? "" : "; ") + std::string("visit ") + std::to_string(i + 1) + ": ";
        text += visit.seen ? "ran " + Hundredths(*visit.seen - visit.rested) + " after the rest"
                           : "none within " + Seconds(seen.limitMs);
        if (visit.tick)
            text += ", which came " + Hundredths(TickMs - (visit.rested - *visit.tick) % TickMs) +
                    " before a tick of Dozwell's";
    }
    return text;
}

}  // namespace

// Puts the rest TickLeadMs before a tick, at the first such moment not before EARLIEST. The first
// tick then comes at once and the second almost a period later, which keeps the two furthest apart
// for TickOfVisit. EARLIEST must not lie before the tick, as the difference is unsigned.
std::uint32_t PlannedRest(std::optional<std::uint32_t> tick, std::uint32_t earliest) {
    if (!tick) return earliest;
    const std::uint32_t since = earliest - *tick;
    // Rounds up to whole periods. Were TickMs 1000 and TickLeadMs 100, a tick at 5000 and an
    // earliest of 7950 would give (2950 + 100 + 999) / 1000 = 4, so a rest at 8900; three periods
    // would give 7900, too early.
    const std::uint32_t ticks = (since + TickLeadMs + TickMs - 1) / TickMs;
    return *tick + ticks * TickMs - TickLeadMs;
}

// REQUESTMS is how long the checker's own request took to show a saver, allowed for on top of the
// tick itself. Were TickMs 1000 and the request 300 with no tick known, under 900 ms would be
// First, over 1400 Second, and the stretch between Unsure.
TickSeen TickOfVisit(const SaverVisit& visit, unsigned requestMs) {
    if (!visit.seen) return TickSeen::None;
    const std::uint32_t elapsed = *visit.seen - visit.rested;
    // A second tick comes at least a whole period after the rest, so anything clearly sooner can
    // only be the first.
    if (elapsed + ClockSlackMs < TickMs) return TickSeen::First;
    // Later than the latest first tick plus the time a saver takes to show. A known tick lowers
    // this limit, which is how a planned rest closes the unsure stretch.
    if (elapsed > FirstTickBy(visit) + requestMs + ClockSlackMs) return TickSeen::Second;
    return TickSeen::Unsure;
}

// Whether more visits could still change the outcome. A First or None settles it at once, because
// JudgeSaverStart fails on either; an Unsure visit only uses up one of the visits allowed.
bool VisitsTell(const SaverStart& seen) {
    if (seen.visits.size() >= MostVisits) return true;
    std::size_t seconds = 0;
    for (const auto& visit : seen.visits) {
        // The 0 stands in when the request showed no saver; JudgeSaverStart then skips before it
        // looks at the visits.
        const TickSeen tick = TickOfVisit(visit, seen.requestRan.value_or(0));
        if (tick == TickSeen::First || tick == TickSeen::None) return true;
        if (tick == TickSeen::Second) ++seconds;
    }
    return seconds >= SecondsToPass;
}

namespace {

const char* const Route =
    "the checker's own request (DefWindowProc with SC_SCREENSAVE for a hidden window, as Dozwell asks)";

}  // namespace

// Empty exactly when the checker's own request showed a saver. Otherwise the saver started
// directly tells two cases apart: the route is declined here, or no running saver can be seen on
// this desktop at all.
std::string SaverRouteUnavailable(const SaverStart& seen) {
    const std::string limit = Seconds(seen.limitMs);
    const std::string route = Route;
    if (seen.requestRan) return {};
    if (!seen.requestFailed.empty())
        return "the checker could not ask for a screen saver itself by Dozwell's route: " + seen.requestFailed;
    if (!seen.fallbackFailed.empty())
        return "no screen saver ran within " + limit + " of " + route +
               ", and the checker could not start the chosen one itself to see whether one can be seen running "
               "here: " +
               seen.fallbackFailed;
    if (seen.fallbackRan)
        return "Windows declines Dozwell's route here: no screen saver ran within " + limit + " of " + route +
               ", while the chosen one, started by the checker itself with /s, was seen running after " +
               Seconds(*seen.fallbackRan);
    return "this desktop shows no running screen saver: none within " + limit + " of " + route + ", nor within " +
           limit + " of the checker starting the chosen one itself (with /s)";
}

// The saver must start on the second tick in the corner, not the first. A quiet desktop and a
// working route are required first, so that a start is Dozwell's doing and a missing start is its
// failure.
Verdict JudgeSaverStart(const SaverStart& seen) {
    const std::string limit = Seconds(seen.limitMs);
    const std::string route = Route;
    if (!seen.quietBefore)
        return Skip(
            "a screen saver ran within 2 s of input with the cursor in the middle of the screen, before it "
            "went into the corner, so a start of Dozwell's could not be told from one of Windows'");
    if (const std::string unavailable = SaverRouteUnavailable(seen); !unavailable.empty()) return Skip(unavailable);
    // Has a value here, since SaverRouteUnavailable gives a reason whenever it has none.
    const unsigned request = *seen.requestRan;
    const std::string times = VisitTimes(seen) + "; " + route + " showed one after " + Hundredths(request);
    if (seen.visits.empty()) return Fail("the checker made no visit to the Sleep Now corner");
    std::size_t seconds = 0;
    // One bad visit fails the check however many good ones there are. Unsure visits are passed
    // over and only leave the count of second ticks short.
    for (std::size_t i = 0; i < seen.visits.size(); ++i) {
        const TickSeen tick = TickOfVisit(seen.visits[i], request);
        const std::string visit = "visit " + std::to_string(i + 1);
        if (tick == TickSeen::None)
            return Fail("no screen saver ran within " + limit + " of the cursor resting in the Sleep Now corner (" +
                        visit + "), while " + route + " started one after " + Hundredths(request) + "; " + times);
        if (tick == TickSeen::First)
            return Fail("the screen saver started on the first tick that found the cursor in the corner, not the "
                        "second (" +
                        visit + " ran " + Hundredths(*seen.visits[i].seen - seen.visits[i].rested) +
                        " after the rest, before a second tick can come); " + times);
        if (tick == TickSeen::Second) ++seconds;
    }
    if (seconds < SecondsToPass) return Skip("the times do not tell the first tick from the second: " + times);
    // The first visit's time can be read because the loop has already returned for any visit
    // without a saver.
    return Pass("after " + Seconds(*seen.visits.front().seen - seen.visits.front().rested) + ", on the second tick; " +
                times);
}

// Needs the same two controls as the corner visits, but any start within the limit passes: ticks
// play no part at launch.
Verdict JudgeLaunchStart(const SaverStart& seen, std::optional<unsigned> ran) {
    if (!seen.quietBefore)
        return Skip("a screen saver ran within 2 s of input before Dozwell started, so a start of Dozwell's could not be "
                    "told from one of Windows'");
    if (const std::string unavailable = SaverRouteUnavailable(seen); !unavailable.empty()) return Skip(unavailable);
    if (!ran)
        return Fail("no screen saver ran within " + Seconds(seen.limitMs) +
                    " of Dozwell's start with Launch screen saver at startup on, while " + Route + " started one after " +
                    Hundredths(*seen.requestRan));
    return Pass("a screen saver ran " + Hundredths(*ran) + " after Dozwell's start");
}

// The flag must have been on before, still be on once Dozwell runs, go off in the corner and stay
// off. Each earlier test gives the later one its meaning.
Verdict JudgeFlagOff(const FlagVisit& visit) {
    if (!visit.notOnBefore.empty()) return Skip(visit.notOnBefore);
    if (visit.offAtStart)
        return Fail(
            "SPI_GETSCREENSAVEACTIVE read FALSE once Dozwell ran, before the cursor moved: it read TRUE before "
            "Dozwell started");
    if (!visit.offAfter)
        return Fail("SPI_GETSCREENSAVEACTIVE still TRUE 2.5 s after the cursor came to rest in the corner");
    if (visit.onAgainAt)
        return Fail("FALSE " + Seconds(*visit.offAfter) + " after the cursor came to rest, then TRUE again " +
                    Seconds(*visit.onAgainAt) + " later while the cursor still rested in the corner");
    // Too short a stay is a SKIP, and comes last: a flag seen coming on again fails however short
    // the sampling was, but a PASS needs the full time.
    if (visit.restMs < visit.neededMs) return Skip("the checker sampled it for only " + Seconds(visit.restMs));
    return Pass("off " + Seconds(*visit.offAfter) + " after the cursor came to rest, and at every sample of the " +
                Seconds(visit.restMs) + " after");
}

// A flag that never went off fails here as well, since finding it on after the cursor left would
// otherwise look like a return.
Verdict JudgeFlagBack(const FlagVisit& visit) {
    if (!visit.notOnBefore.empty()) return Skip(visit.notOnBefore);
    if (visit.offAtStart)
        return Fail("the setting went off before the cursor came to the corner, so its coming back could not be seen");
    if (!visit.offAfter)
        return Fail("the setting never went off in the corner, so its coming back could not be seen");
    if (!visit.backAfter) return Fail("SPI_GETSCREENSAVEACTIVE still FALSE 2 s after the cursor left the corner");
    return Pass("on " + Seconds(*visit.backAfter) + " after the cursor left");
}

Verdict JudgeProfileUntouched(const std::string& key, const std::string& name, const std::optional<RegistryValue>& before,
                              const std::vector<ProfileRead>& later) {
    // The first read that differs from the one before the visit decides, and its own words tell
    // when it was taken.
    for (const auto& read : later)
        if (!SameValue(before, read.value))
            return Fail("HKEY_CURRENT_USER\\" + key + " " + name + " read " + Shown(before) + " before the visit and " +
                        Shown(read.value) + " " + read.when);
    return Pass(Shown(before) + " throughout");
}

// Told in the order things happen: the notice closes, none comes back, and Dozwell goes on
// running, as No must not end it.
Verdict JudgeNoClosesIt(const NoticeAfterNo& seen) {
    if (!seen.closed) return Fail("the notice was still open 3 s after No");
    if (seen.shownAgain) return Fail("a notice of Dozwell's showed again within 3 s of the first one closing after No");
    if (!seen.running)
        return Fail("Dozwell no longer ran 6 s after the notice closed" +
                    (seen.exitCode ? " (exit code " + std::to_string(*seen.exitCode) + ")" : std::string()));
    return Pass();
}

// A second visit that could not be made is a SKIP, so a missing notice counts only when there was
// a chance for it.
Verdict JudgeOnceARun(const SecondVisit& seen) {
    if (!seen.cannot.empty()) return Skip(seen.cannot);
    if (seen.noticeAgain) return Fail("a second Sleep Now visit in the same run brought the notice again");
    return Pass();
}

// Unknown means that powercfg's answer could not be used, and its reason is passed on; only a
// clear NotHeld fails.
Verdict JudgeRequestHeld(const RequestAnswer& during) {
    if (during.request == Request::Unknown) return Skip(during.why);
    if (during.request == Request::NotHeld)
        return Fail(
            "powercfg /requests lists the checker's own display request but no display request of "
            "Dozwell's while the cursor rests in the Sleep Never corner");
    return Pass();
}

// The request must have been seen held before its absence means anything, so BEFORE is judged in
// full ahead of AFTER.
Verdict JudgeRequestGone(const RequestAnswer& before, const RequestAnswer& after, const std::string& when) {
    if (before.request == Request::Unknown) return Skip(before.why);
    if (before.request == Request::NotHeld)
        return Fail("Dozwell held no display request in the Sleep Never corner, so its end could not be seen");
    if (after.request == Request::Unknown) return Skip(after.why);
    if (after.request == Request::Held) return Fail("powercfg /requests still lists Dozwell's display request " + when);
    return Pass();
}

// Two controls frame Dozwell's answer: a process that declares nothing must not read as v2, and
// the checker, which declares it, must. Without the first every program would pass; without the
// second Dozwell would be failed for what the system cannot show.
Verdict JudgeDpi(const DpiAnswers& seen) {
    if (!seen.lookup) return Skip("user32 has no GetWindowDpiAwarenessContext (Windows before 10, version 1607)");
    // The answers are compared as text, and "NULL" is how a null context is written.
    if (seen.dozwell == "NULL") return Skip("GetWindowDpiAwarenessContext answers NULL for Dozwell's window");
    if (seen.undeclared.empty()) return Skip(seen.undeclaredFailed);
    if (seen.undeclared == PerMonitorV2)
        return Skip("this system shows per-monitor awareness v2 for a process that declared none too");
    if (seen.own != PerMonitorV2)
        return Skip("this system shows no per-monitor awareness v2: the checker declared it (" + seen.declared +
                    ") and its own window reads " + seen.own + "; a copy of it that declared nothing reads " +
                    seen.undeclared + "; Dozwell's reads " + seen.dozwell);
    if (seen.dozwell != PerMonitorV2)
        return Fail("Dozwell's window is " + seen.dozwell +
                    ", not per-monitor aware v2 (a process that declared "
                    "nothing reads " +
                    seen.undeclared + ")");
    return Pass();
}

// Empty only when the list has exactly one entry and it is Dozwell's process. RmShutdown acts on
// all that is listed, so this must be asked before it.
std::string RmNotAlone(const std::vector<RmListed>& listed, unsigned long dozwell) {
    std::string names;
    bool seen = false;
    for (const auto& entry : listed) {
        names += (names.empty() ? "" : ", ") + entry.name + " (process " + std::to_string(entry.id) + ")";
        seen = seen || entry.id == dozwell;
    }
    if (seen && listed.size() == 1) return {};
    const std::string count = std::to_string(listed.size());
    if (!seen)
        return "the Restart Manager does not see Dozwell (process " + std::to_string(dozwell) + "): RmGetList lists " +
               count + " programs using its exe" + (names.empty() ? "" : ": " + names);
    return "the Restart Manager lists " + count + " programs using Dozwell's exe (" + names +
           "), and RmShutdown would close the others too";
}

// The numbers are those of RM_APP_TYPE, where RmCritical stands apart at 1000. A type not listed
// keeps its number, so that the verdict can still show it.
std::string AppTypeName(std::uint32_t type) {
    switch (type) {
        case 0: return "RmUnknownApp";
        case 1: return "RmMainWindow";
        case 2: return "RmOtherWindow";
        case 3: return "RmService";
        case 4: return "RmExplorer";
        case 5: return "RmConsole";
        case 1000: return "RmCritical";
        default: return "type " + std::to_string(type);
    }
}

// 1 and 2 are the two types with windows that can be sent the end-of-session messages.
Verdict JudgeAppType(std::uint32_t type) {
    const std::string name = AppTypeName(type);
    if (type == 1 || type == 2) return Pass(name);
    return Fail("the Restart Manager takes Dozwell for " + name +
                ", which it cannot close gracefully: it closes RmMainWindow and RmOtherWindow programs by the "
                "end-of-session messages to their windows");
}

// Empty means that this checker now owns the mutex and may go on.
std::string AnotherChecker(const MutexAnswer& answer) {
    const std::string after = "; let it finish, then run the check again";
    if (!answer.made)
        return "another dozwell-check may be running: the checker's mutex Local\\dozwell-check could not be made or "
               "opened (" +
               answer.error + "), as when one started with other rights, such as an elevated one, holds it" + after;
    // An abandoned mutex counts as won: its last owner ended without releasing it, and the wait
    // hands it to this process all the same.
    if (answer.waited == WaitObject0 || answer.waited == WaitAbandoned) return {};
    if (answer.waited == WaitTimeout) return "another dozwell-check is running in this session" + after;
    char code[16];
    // What is left is a failed or unexpected wait, told by its code, and it stops the check too
    // since ownership is not known.
    std::snprintf(code, sizeof code, "0x%lx", static_cast<unsigned long>(answer.waited));
    return std::string("another dozwell-check may be running: waiting on the checker's mutex answered ") + code + after;
}

}  // namespace check
