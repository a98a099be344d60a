// dozwell-check: checks a Dozwell.exe on the desktop it runs on, from
// outside, and says what it saw, one line per check.
//
// Usage: dozwell-check [--restart-shell] [--soak SECONDS] [--hold SECONDS] [--only PARTS] PATH\Dozwell.exe
//        dozwell-check --put-back
//        dozwell-check --watch HANDLE (the checker's own: its watcher)
//        dozwell-check --compare EXPECTED.txt LOG.txt
//        dozwell-check --observed LOG.txt
// Exit code 0: nothing failed; 1: a check failed (or the log differs from
// the list, or not everything could be put back); 2: nothing could be
// checked, for a reason not Dozwell's.
#include "changes/Changes.h"
#include "changes/JournalFolder.h"
#include "changes/PutBack.h"
#include "checks/Checks.h"
#include "desktop/Menu.h"
#include "desktop/TrayIcon.h"
#include "run/LogModes.h"
#include "run/OneChecker.h"
#include "run/Options.h"
#include "run/PutBackModes.h"
#include "verdicts/Report.h"
#include "win32/Platform.h"

#include <cstdio>
#include <vector>

namespace {

// ParseOptions leaves the error empty when there is nothing particular to say, as for a call
// without arguments, and then only the usage text appears. That text leaves out --watch and the
// probe modes, which the checker starts itself.
int Usage(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "dozwell-check: %s\n", error.c_str());
    std::fputs(
        "usage: dozwell-check [--restart-shell] [--soak SECONDS] [--hold SECONDS] [--only PARTS] PATH\\Dozwell.exe\n"
        "       dozwell-check --put-back\n"
        "       dozwell-check --compare EXPECTED.txt LOG.txt\n"
        "       dozwell-check --observed LOG.txt\n"
        "  --restart-shell   also end Explorer and start it again, to see the icon come back\n"
        "  --soak SECONDS    also visit the corners and open the menu and Settings for that long, watching\n"
        "                    Dozwell's handles and GDI and USER objects (two minutes or more)\n"
        "  --hold SECONDS    hold the Sleep Never corner that long, not half a minute (30 or more)\n"
        "  --only PARTS      run only these parts, separated by commas: start, menu, settings, tray,\n"
        "                    watching-off, noshow, launch, about, corner-size, dialogs, sleep-now,\n"
        "                    sleep-never, hold, timing, cost, no-saver, restart-manager, exit, soak,\n"
        "                    explorer-restart\n"
        "  --put-back        put back what a run that ended early left changed, and say what\n"
        "  --compare         hold a log of the checker against a list of expected verdicts\n"
        "  --observed        print the verdicts of a log in the form of such a list\n",
        stderr);
    return 2;
}

// Only prints. It is given the plan gathered from the chosen parts, and WhatTheRunChanges merges
// the entries that several parts share into one line for each thing.
void Announce(const Context& context, const std::vector<check::Planned>& planned) {
    // Whole minutes, each part rounded down: --soak 150 with --hold 90 gives 7 + 2 + 1 = 10. The
    // unsigned subtraction cannot wrap, because holdSeconds starts at LeastHoldSeconds and
    // ParseOptions refuses less.
    const unsigned minutes = 7 + context.soakSeconds / 60 + (context.holdSeconds - check::LeastHoldSeconds) / 60;
    Say("checking " + context.exe + (context.wine.empty() ? "" : " under " + context.wine) + "; it takes about " +
        Format("%u", minutes) +
        " minutes, leave the mouse and the keyboard alone meanwhile (it types only into Dozwell's dialog, while that "
        "has the keyboard)");
    Say("what it changes, and puts back at the end, also after a failure, Ctrl+C, a closed console or a kill:");
    for (const auto& line : check::WhatTheRunChanges(planned)) Say("  " + line);
    Say("for the run only:");
    Say("  its restore journal " + JournalPath() +
        ", which holds how each of those was before the run and the checker's change of it, written before the "
        "change; and a copy of itself beside it, " + CopyPath() +
        ", which the RunOnce entry runs; both go at the end. A put-back (the watcher's, at the next sign-in, at the "
        "next start of the checker, or dozwell-check --put-back) puts back what holds a state the checker's steps "
        "left, and leaves what was changed since");
    Say("  a watcher, that copy started outside the job below, which puts everything back at once should the "
        "checker be killed, and ends with the checker otherwise");
    Say("  the Dozwell it starts, copies of itself for its own probes (one that shows a menu of its own, one that "
        "waits and one that keeps a processor busy) and a screen saver it starts itself, in a job object that ends "
        "them with the checker");
    Say("  probe icons of its own in the tray, showing Dozwell's pictures, a display request of its own while it asks "
        "powercfg, a hidden window of its own that asks Windows for the screen saver, and copies of Dozwell's dialogs "
        "that it measures");
}

}  // namespace

int main(int argc, char** argv) {
    const check::Options options = check::ParseOptions({argv + 1, argv + argc});
    // Every mode but Check returns from this switch, so the guards below, the put-back of
    // leftovers and the session belong to a real check alone. PutBackNow therefore asks for itself
    // whether another checker runs.
    switch (options.mode) {
        case check::Mode::DpiControl: return RunDpiControl();
        case check::Mode::IconProbe: return RunIconProbe();
        case check::Mode::MenuProbe:
            // Drawn as Dozwell's menu is, at the screen's own scale.
            DeclarePerMonitorV2();
            return RunMenuProbe(options.checked);
        case check::Mode::IdleProbe: return RunIdleProbe();
        case check::Mode::BusyProbe: return RunBusyProbe();
        case check::Mode::Compare: return Compare(options.expected, options.log);
        case check::Mode::Observed: return Observed(options.log);
        case check::Mode::PutBack: return PutBackNow(Replay::ByHand);
        case check::Mode::Watch: return Watch(options.watched);
        case check::Mode::Usage: return Usage(options.error);
        case check::Mode::Check: break;
    }
    // Called before any part of the run starts. Of the modes handled above, main makes this call
    // for the menu probe only.
    DeclarePerMonitorV2();

    Context context;
    context.restartShell = options.restartShell;
    // 0 stands for no --soak at all; ParseOptions refuses a 0 given by the user, so the two cannot
    // be confused.
    context.soakSeconds = options.soakSeconds.value_or(0);
    context.holdSeconds = options.holdSeconds;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    context.self = self;
    context.wine = WineVersion();
    if (!context.wine.empty()) SetSkipSuffix("; under " + context.wine);

    // A second checker would take the first one's changes for the user's.
    if (const std::string another = AnotherCheckerRuns(); !another.empty()) {
        Say(another);
        return 2;
    }
    // Must come after the test for another checker, or the journal of a run still at work could be
    // taken for a leftover. It must also come before this run's own session, or what an earlier
    // run left changed would be saved as the user's state.
    if (PutBackLeftover(Replay::AtStart) != 0) return 2;

    char full[MAX_PATH] = {};
    // A path that cannot be made full and a file that is not there both end as
    // INVALID_FILE_ATTRIBUTES, so the one test below answers both.
    const DWORD attributes =
        GetFullPathNameA(options.exe.c_str(), MAX_PATH, full, nullptr) != 0 ? GetFileAttributesA(full) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Say("there is no file " + options.exe + " to check");
        return 2;
    }
    // A folder has valid attributes and so passes the test above; it needs an answer of its own.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Say(options.exe + " is a folder; name the Dozwell.exe in it, such as " + options.exe + "\\Dozwell.exe");
        return 2;
    }
    char longPath[MAX_PATH] = {};
    // Turns short names into long ones, such as C:\PROGRA~1 into C:\Program Files, and keeps the
    // full path if that fails.
    context.exe = GetLongPathNameA(full, longPath, MAX_PATH) != 0 ? longPath : full;
    // Its settings key and the screen saver would change under it.
    if (FindWindowA("Dozwell", nullptr) != nullptr) {
        Say("another Dozwell is running; end it first (Exit in its tray menu), then run the check again");
        return 2;
    }
    if (const std::string none = NoDesktopReason(); !none.empty()) {
        Say("there is no desktop to check on: " + none);
        return 2;
    }
    // The order of the rows is the order of the run. The names must be those of Parts in
    // Options.h: --only refuses a name missing there, and would accept a name missing here and
    // then run nothing for it. Each row holds a check beside the function that tells its changes,
    // so the plan and the run come from the same table.
    const struct {
        const char* part;
        void (*check)(const Context&);
        std::vector<check::Planned> (*changes)(const Context&);
    } parts[] = {{"start", CheckStart, StartChanges},
                 {"menu", CheckMenu, MenuChanges},
                 {"settings", CheckSettings, SettingsChanges},
                 {"tray", CheckTray, TrayChanges},
                 {"watching-off", CheckWatchingOff, WatchingOffChanges},
                 {"noshow", CheckNoShow, NoShowChanges},
                 {"launch", CheckLaunch, LaunchChanges},
                 {"about", CheckAbout, AboutChanges},
                 {"corner-size", CheckCornerSize, CornerSizeChanges},
                 {"dialogs", CheckDialogs, DialogsChanges},
                 {"sleep-now", CheckSleepNow, SleepNowChanges},
                 {"sleep-never", CheckSleepNever, SleepNeverChanges},
                 {"hold", CheckHold, HoldChanges},
                 {"timing", CheckTiming, TimingChanges},
                 {"cost", CheckCost, CostChanges},
                 {"no-saver", CheckNoScreenSaver, NoScreenSaverChanges},
                 {"restart-manager", CheckRestartManager, RestartManagerChanges},
                 {"exit", CheckExit, ExitChanges},
                 {"soak", CheckSoak, SoakChanges},
                 {"explorer-restart", CheckShellRestart, ShellRestartChanges}};
    // What the run will change, from what each of its parts does.
    std::vector<check::Planned> planned = SessionChanges();
    // Only chosen parts add to the plan: with --only menu it holds SessionChanges and then
    // MenuChanges. Runs looks at --only alone, so soak and explorer-restart are asked here even
    // without their options, and get those through the context. Entries that repeat a thing do no
    // harm to the text.
    for (const auto& part : parts)
        if (check::Runs(options, part.part))
            for (const auto& change : part.changes(context)) planned.push_back(change);
    // The order matters: the user reads what will change before the session starts, and the plan
    // is handed over before the first part runs.
    Announce(context, planned);
    PlanChanges(planned);
    StartSession();
    // The same test as for the plan above, so no part runs whose changes were not announced.
    for (const auto& part : parts)
        if (check::Runs(options, part.part)) part.check(context);

    // Comes before the closing line and the exit code, so that a failure counted while putting
    // back still shows in both. No verdict may be printed after the closing line: CompareVerdicts
    // counts all verdict lines in a log and holds them against it, and takes a log without it for
    // a run that stopped early.
    PutBack();
    PrintClosingLine();
    return FailedCount() == 0 ? 0 : 1;
}
