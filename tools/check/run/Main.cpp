// dozwell-check: checks a Dozwell.exe on the desktop it runs on, from
// outside, and says what it saw, one line per check.
//
// Usage: dozwell-check [--restart-shell] [--soak SECONDS] [--only PARTS] PATH\Dozwell.exe
//        dozwell-check --put-back
//        dozwell-check --compare EXPECTED.txt LOG.txt
//        dozwell-check --observed LOG.txt
// Exit code 0: nothing failed; 1: a check failed (or the log differs from
// the list, or not everything could be put back); 2: nothing could be
// checked, for a reason not Dozwell's.
#include "changes/JournalFile.h"
#include "changes/PutBack.h"
#include "changes/PutBackEntry.h"
#include "checks/Checks.h"
#include "desktop/TrayIcon.h"
#include "run/OneChecker.h"
#include "run/Options.h"
#include "verdicts/ExpectedVerdicts.h"
#include "verdicts/Report.h"
#include "win32/Platform.h"
#include "win32/RegistryRead.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "dozwell-check: %s\n", error.c_str());
    std::fputs(
        "usage: dozwell-check [--restart-shell] [--soak SECONDS] [--only PARTS] PATH\\Dozwell.exe\n"
        "       dozwell-check --put-back\n"
        "       dozwell-check --compare EXPECTED.txt LOG.txt\n"
        "       dozwell-check --observed LOG.txt\n"
        "  --restart-shell   also end Explorer and start it again, to see the icon come back\n"
        "  --soak SECONDS    also visit the corners and open the menu and Settings for that long, watching\n"
        "                    Dozwell's handles and GDI and USER objects (two minutes or more)\n"
        "  --only PARTS      run only these parts, separated by commas: start, dialogs, sleep-now,\n"
        "                    sleep-never, no-saver, restart-manager, exit, soak, explorer-restart\n"
        "  --put-back        put back what a run that ended early left changed, and say what\n"
        "  --compare         hold a log of the checker against a list of expected verdicts\n"
        "  --observed        print the verdicts of a log in the form of such a list\n",
        stderr);
    return 2;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

int Compare(const std::string& expectedPath, const std::string& logPath) {
    const auto expected = ReadWhole(expectedPath);
    const auto log = ReadWhole(logPath);
    if (!expected || !log) {
        std::fprintf(stderr, "dozwell-check: cannot read %s\n", (!expected ? expectedPath : logPath).c_str());
        return 2;
    }
    const auto differences = check::CompareVerdicts(check::ParseExpected(*expected), check::ParseLog(*log));
    for (const auto& difference : differences) Say(difference);
    Say(differences.empty()
            ? "the verdicts are as " + expectedPath + " expects"
            : Format("%u differences from %s", static_cast<unsigned>(differences.size()), expectedPath.c_str()));
    return differences.empty() ? 0 : 1;
}

int Observed(const std::string& logPath) {
    const auto log = ReadWhole(logPath);
    if (!log) {
        std::fprintf(stderr, "dozwell-check: cannot read %s\n", logPath.c_str());
        return 2;
    }
    std::fputs(check::ObservedList(check::ParseLog(*log),
                                   "The verdicts of " + logPath +
                                       ", in the form of an expected list. Before it replaces a desktop's list:\n"
                                       "cut each SKIP's reason down to the words that tell it from another, and say\n"
                                       "in a comment above a changed line what was measured. A FAIL, kept here as a\n"
                                       "comment, is never expected: Dozwell or the check needs mending.")
                   .c_str(),
               stdout);
    return 0;
}

// Started at sign-in by the RunOnce entry, the put-back has a console of
// its own, which would close before anyone read it.
void WaitIfOwnConsole() {
    DWORD processes[2] = {};
    if (GetConsoleProcessList(processes, 2) != 1) return;
    Say("press a key to close this window; it closes by itself in a minute");
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    const DWORD start = GetTickCount();
    for (DWORD since = 0; since < 60000; since = GetTickCount() - start) {
        if (WaitForSingleObject(input, 60000 - since) != WAIT_OBJECT_0) return;
        INPUT_RECORD record = {};
        DWORD read = 0;
        if (!ReadConsoleInputA(input, &record, 1, &read)) return;
        if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

int PutBackNow() {
    if (const std::string another = AnotherCheckerRuns(); !another.empty()) {
        Say(another);
        return 2;
    }
    const int code = PutBackLeftover(true);
    WaitIfOwnConsole();
    return code;
}

void Announce(const Context& context) {
    Say("checking " + context.exe + (context.wine.empty() ? "" : " under " + context.wine) + "; it takes about " +
        (context.soakSeconds > 0 ? Format("%u", 3 + context.soakSeconds / 60) : std::string("three")) +
        " minutes, leave the mouse alone meanwhile");
    Say("what it changes, and puts back at the end, also after a failure, Ctrl+C or a closed console:");
    Say(std::string("  Dozwell's settings key, HKEY_CURRENT_USER\\") + SettingsKey +
        " (with its parent key, removed again if the checker made it)");
    Say(std::string("  the screen saver chosen, HKEY_CURRENT_USER\\") + DesktopKey +
        " SCRNSAVE.EXE (Blank for one check, none for another)");
    Say(std::string("  HKEY_CURRENT_USER\\") + DesktopKey +
        " ScreenSaverIsSecure and ScreenSaveActive (0, so the screen saver locks nothing, and 1)");
    Say("  the screen saver's lock on resume for this session (SPI_SETSCREENSAVESECURE, off; the profile keeps "
        "yours)");
    Say("  the screen saver's on/off setting for this session (SPI_SETSCREENSAVEACTIVE)");
    Say("  the mouse pointer's position");
    if (context.restartShell) Say("  and it ends Explorer, and starts it again if Windows does not");
    Say("for the run only:");
    Say(std::string("  a RunOnce entry, HKEY_CURRENT_USER\\") + RunOnceKey + " dozwell-check, which runs " +
        PutBackCommand() + " at the next sign-in should the run be killed or the session end under it");
    Say("  its restore journal " + JournalPath() +
        ", which holds each of those as it was before the change and as the checker made it; a put-back (at the "
        "next sign-in, the next start of the checker, or dozwell-check --put-back) puts back what still holds "
        "what the checker made it, and leaves what was changed since");
    Say("  the Dozwell it starts, copies of itself for its own probes and a screen saver it starts itself, in a job "
        "object that ends them with the checker");
    Say("  probe icons of its own in the tray, a display request of its own while it asks powercfg, a hidden "
        "window of its own that asks Windows for the screen saver, and copies of Dozwell's dialogs that it measures");
}

}  // namespace

int main(int argc, char** argv) {
    const check::Options options = check::ParseOptions({argv + 1, argv + argc});
    switch (options.mode) {
        case check::Mode::DpiControl: return RunDpiControl();
        case check::Mode::IconProbe: return RunIconProbe();
        case check::Mode::Compare: return Compare(options.expected, options.log);
        case check::Mode::Observed: return Observed(options.log);
        case check::Mode::PutBack: return PutBackNow();
        case check::Mode::Usage: return Usage(options.error);
        case check::Mode::Check: break;
    }
    DeclarePerMonitorV2();

    Context context;
    context.restartShell = options.restartShell;
    context.soakSeconds = options.soakSeconds.value_or(0);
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
    if (PutBackLeftover(false) != 0) return 2;

    char full[MAX_PATH] = {};
    if (GetFullPathNameA(options.exe.c_str(), MAX_PATH, full, nullptr) == 0 || !FileExists(full)) {
        Say("no such file: " + options.exe);
        return 2;
    }
    char longPath[MAX_PATH] = {};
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
    Announce(context);
    StartSession();

    const struct {
        const char* part;
        void (*check)(const Context&);
    } parts[] = {{"start", CheckStart},
                 {"dialogs", CheckDialogs},
                 {"sleep-now", CheckSleepNow},
                 {"sleep-never", CheckSleepNever},
                 {"no-saver", CheckNoScreenSaver},
                 {"restart-manager", CheckRestartManager},
                 {"exit", CheckExit},
                 {"soak", CheckSoak},
                 {"explorer-restart", CheckShellRestart}};
    for (const auto& part : parts)
        if (check::Runs(options, part.part)) part.check(context);

    PutBack();
    PrintClosingLine();
    return FailedCount() == 0 ? 0 : 1;
}
