/*
 * Turns measurements that were already taken into Pass, Fail or Skip verdicts, each Fail and Skip
 * with a sentence naming what was seen. No state is kept between calls, so a verdict follows from
 * the arguments alone. The functions that look at a control return a reason, empty when the
 * control worked, and the judging functions answer Skip with that reason. Inside each function the
 * order of the tests is the order of precedence: the first that matches decides, and later ones
 * rely on it not having matched.
 */
#include "Judge.h"

#include <cstdio>

namespace check {

namespace {

// An HRESULT carries failure in its top bit, so as a signed number every failure is negative: 0
// and 1 count as found, 0x80004001 does not.
bool Found(Answer answer) { return answer >= 0; }

std::string Hex(Answer answer) {
    char text[16];
    // The step through 32 bits keeps a negative answer from being sign-extended where unsigned
    // long is wider: -2147467263 prints as 0x80004001, eight digits.
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(answer)));
    return text;
}

std::string Seconds(unsigned ms) {
    char text[32];
    // Cuts to tenths without rounding: 8000 gives "8.0 s", 1290 gives "1.2 s".
    std::snprintf(text, sizeof text, "%u.%u s", ms / 1000, ms % 1000 / 100);
    return text;
}

Verdict Pass(std::string note = {}) { return {Kind::Pass, std::move(note)}; }
Verdict Fail(std::string saw) { return {Kind::Fail, std::move(saw)}; }
Verdict Skip(std::string why) { return {Kind::Skip, std::move(why)}; }

}  // namespace

// The fields start as 0, which reads as found, so a step that was not reached must be ruled out by
// its flag before its answer is looked at.
std::string IconLookupUnavailable(const IconLookup& lookup) {
    if (!lookup.taskbar) return "no taskbar on this desktop (no window of class Shell_TrayWnd)";
    if (!lookup.getRect) return "shell32 has no Shell_NotifyIconGetRect (Windows before 7)";
    // This is a failure code too, so the next test would accept it as a proper "no such icon"; it
    // has to be picked out first.
    if (lookup.none == NotImplemented)
        return "Shell_NotifyIconGetRect answers E_NOTIMPL (0x80004001): the shell cannot say which icons it holds";
    // The negative control: if even a window without an icon gets a success, a success for Dozwell
    // proves nothing.
    if (Found(lookup.none))
        return "Shell_NotifyIconGetRect answers " + Hex(lookup.none) + " for a window that has no icon";
    if (!lookup.probeAdded) return "the shell refused the checker's own probe icon (Shell_NotifyIcon NIM_ADD failed)";
    // The positive control: the shell took this icon, so a lookup that misses it could miss
    // Dozwell's as well.
    if (!Found(lookup.probe))
        return "Shell_NotifyIconGetRect does not find the checker's own probe icon, which the shell took: it answers " +
               Hex(lookup.probe) + " for 3 s after its add";
    return {};
}

// The Fail text says the checker's own probe icon is found, which holds only when the reason
// passed in comes from IconLookupUnavailable.
Verdict JudgeIcon(const std::string& unavailable, Answer first, Answer second) {
    if (!unavailable.empty()) return Skip(unavailable);
    if (!Found(first))
        return Fail("Shell_NotifyIconGetRect finds no icon 1 of Dozwell's window within 3 s of its start (it answers " +
                    Hex(first) + "), while it finds the checker's own probe icon");
    // Finding an icon that was never added means the lookup does not tell icon numbers apart, so
    // the answer for icon 1 is worthless: 0 and 0 give Skip, 0 and 0x80004005 give Pass.
    if (Found(second))
        return Skip("Shell_NotifyIconGetRect also finds an icon 2 of Dozwell's window, which it never adds (" +
                    Hex(second) + ")");
    return Pass();
}

std::string DeadIconsUnavailable(const DeadIconProbe& probe) {
    if (!probe.failed.empty()) return probe.failed;
    // Here not found is the bad outcome. The setup failure is returned before this, because an
    // answer left at its default 0 would read as an icon that stayed.
    if (!Found(probe.after))
        return "the shell drops the icon of a process that ended by itself: the checker's probe process's icon was "
               "gone " +
               std::to_string(IconGoneDelayMs) + " ms after its end, so an absent icon says nothing of Dozwell";
    return {};
}

Verdict JudgeIconGone(const std::string& unavailable, bool ended, Answer after, const std::string& deadUnavailable) {
    if (!unavailable.empty()) return Skip(unavailable);
    if (!ended) return Fail("Dozwell did not end");
    // An icon that is still there is a failure whatever the dead probe showed. Only an absent icon
    // needs that control, which is why the dead probe's reason is asked after this test.
    if (Found(after))
        return Fail("Shell_NotifyIconGetRect still finds icon 1 of Dozwell's window " +
                    std::to_string(IconGoneDelayMs) + " ms after its end");
    if (!deadUnavailable.empty()) return Skip(deadUnavailable);
    return Pass();
}

// With a limit of 8000, a start at 2300 passes with "after 2.3 s". Without a start, a fallback
// seen at 1200 fails Dozwell, since a screen saver can be seen here; with neither seen the check
// is skipped.
Verdict JudgeSaverStart(const SaverStart& seen) {
    const std::string limit = Seconds(seen.limitMs);
    if (!seen.quietBefore)
        return Skip(
            "a screen saver ran within 2 s of input with the cursor in the middle of the screen, before it "
            "went into the corner, so a start of Dozwell's could not be told from one of Windows'");
    // Tests whether a time is present, not its value, so a start after 0 ms still passes.
    if (seen.started) return Pass("after " + Seconds(*seen.started));
    if (!seen.fallbackFailed.empty())
        return Skip("no screen saver ran within " + limit +
                    " of the cursor resting in the Sleep Now corner, and the checker could not start the chosen one "
                    "itself to see whether one can be seen running here: " +
                    seen.fallbackFailed);
    if (seen.fallbackRan)
        return Fail("no screen saver ran within " + limit +
                    " of the cursor resting in the Sleep Now corner, while the chosen one, started by the checker "
                    "itself (with /s), was seen running after " +
                    Seconds(*seen.fallbackRan));
    return Skip("this desktop shows no running screen saver: none within " + limit +
                " of the cursor resting in the Sleep Now corner, nor within " + limit +
                " of the checker starting the chosen one itself (with /s)");
}

Verdict JudgeRequestHeld(const RequestAnswer& during) {
    if (during.request == Request::Unknown) return Skip(during.why);
    if (during.request == Request::NotHeld)
        return Fail(
            "powercfg /requests lists the checker's own display request but no display request of "
            "Dozwell's while the cursor rests in the Sleep Never corner");
    return Pass();
}

// An absence afterwards means something only if the request was seen before, so both answers are
// needed and the earlier one is judged first.
Verdict JudgeRequestGone(const RequestAnswer& before, const RequestAnswer& after, const std::string& when) {
    if (before.request == Request::Unknown) return Skip(before.why);
    if (before.request == Request::NotHeld)
        return Fail("Dozwell held no display request in the Sleep Never corner, so its end could not be seen");
    if (after.request == Request::Unknown) return Skip(after.why);
    if (after.request == Request::Held) return Fail("powercfg /requests still lists Dozwell's display request " + when);
    return Pass();
}

Verdict JudgeDpi(const DpiAnswers& seen) {
    if (!seen.lookup) return Skip("user32 has no GetWindowDpiAwarenessContext (Windows before 10, version 1607)");
    if (seen.dozwell == "NULL") return Skip("GetWindowDpiAwarenessContext answers NULL for Dozwell's window");
    if (seen.undeclared.empty()) return Skip(seen.undeclaredFailed);
    // If a process that declared nothing already reads as v2, the same reading for Dozwell's
    // window would not show that Dozwell declared it.
    if (seen.undeclared == PerMonitorV2)
        return Skip("this system shows per-monitor awareness v2 for a process that declared none too");
    // The checker's own window is the positive control. When it does not read v2, the verdict is
    // Skip even if Dozwell's does.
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

std::string RmNotAlone(const std::vector<RmListed>& listed, unsigned long dozwell) {
    std::string names;
    bool seen = false;
    for (const auto& entry : listed) {
        names += (names.empty() ? "" : ", ") + entry.name + " (process " + std::to_string(entry.id) + ")";
        seen = seen || entry.id == dozwell;
    }
    // The size test also refuses a list that names Dozwell's process twice. An empty list falls
    // through to the "does not see" text with count 0 and no names.
    if (seen && listed.size() == 1) return {};
    const std::string count = std::to_string(listed.size());
    if (!seen)
        return "the Restart Manager does not see Dozwell (process " + std::to_string(dozwell) + "): RmGetList lists " +
               count + " programs using its exe" + (names.empty() ? "" : ": " + names);
    return "the Restart Manager lists " + count + " programs using Dozwell's exe (" + names +
           "), and RmShutdown would close the others too";
}

}  // namespace check
