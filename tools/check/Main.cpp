// dozwell-check: checks a Dozwell.exe on the desktop it runs on, from
// outside, and says what it saw, one line per check.
//
// Usage: dozwell-check [--restart-shell] PATH\Dozwell.exe
//        dozwell-check --compare EXPECTED.txt LOG.txt
// Exit code 0: nothing failed; 1: a check failed (or the log differs from
// the list); 2: nothing could be checked, for a reason not Dozwell's.
#include "Checks.h"
#include "Platform.h"
#include "Registry.h"
#include "Report.h"
#include "Session.h"
#include "TrayIcon.h"
#include "Verdicts.h"

#include <cstdio>
#include <cstring>

namespace {

// Returns the exit code for "nothing could be checked", so that main can return the call itself.
int Usage() {
    std::fputs(
        "usage: dozwell-check [--restart-shell] PATH\\Dozwell.exe\n"
        "       dozwell-check --compare EXPECTED.txt LOG.txt\n"
        "  --restart-shell   also end Explorer and start it again, to see the icon come back\n"
        "  --compare         hold a log of the checker against a list of expected verdicts\n",
        stderr);
    return 2;
}

// Opened as binary, so carriage returns reach the parsers unchanged. An empty file gives an empty
// string; nullopt means that it could not be opened.
std::optional<std::string> ReadWhole(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// Returns main's exit codes: 2 when a file cannot be read, 1 when the verdicts differ, 0 when they
// agree. If neither file can be read, only the expected list is named.
int Compare(const char* expectedPath, const char* logPath) {
    const auto expected = ReadWhole(expectedPath);
    const auto log = ReadWhole(logPath);
    if (!expected || !log) {
        std::fprintf(stderr, "dozwell-check: cannot read %s\n", !expected ? expectedPath : logPath);
        return 2;
    }
    const auto differences = check::CompareVerdicts(check::ParseExpected(*expected), check::ParseLog(*log));
    for (const auto& difference : differences) Say(difference);
    Say(differences.empty()
            ? std::string("the verdicts are as ") + expectedPath + " expects"
            : Format("%u differences from %s", static_cast<unsigned>(differences.size()), expectedPath));
    return differences.empty() ? 0 : 1;
}

// The list is written by hand, not drawn from the checks: a check that changes something new needs
// its line here, as well as its way back. The restart of Explorer is named only when it was asked
// for.
void Announce(const Context& context) {
    Say("checking " + context.exe + (context.wine.empty() ? "" : " under " + context.wine) +
        "; it takes about two minutes, leave the mouse alone meanwhile");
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
    Say("  its restore journal " + JournalPath() +
        ", which holds each of those as it was before the change; if the run is killed or the session ends "
        "under it, the next start of the checker puts back what the journal lists");
    Say("  the Dozwell it starts, and copies of itself for its own probes, in a job object that ends them with "
        "the checker");
    Say("  probe icons of its own in the tray, a display request of its own while it asks powercfg, and the "
        "Blank screen saver started by itself where Dozwell's was not seen");
}

}  // namespace

int main(int argc, char** argv) {
    // The two probe modes come before everything else. The DPI control must not have declared an
    // awareness, so it has to branch off before DeclarePerMonitorV2, and a copy started by a
    // running checker must not meet the test for a second one.
    if (argc == 2 && std::strcmp(argv[1], "--dpi-control") == 0) return RunDpiControl();
    if (argc == 2 && std::strcmp(argv[1], "--icon-probe") == 0) return RunIconProbe();
    // Comparing works on two files alone, so it returns before any step that needs a desktop or
    // changes a setting.
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) return argc == 4 ? Compare(argv[2], argv[3]) : Usage();
    // Windows wants the awareness set before the process makes its first window, so this stands
    // ahead of all the checking.
    DeclarePerMonitorV2();

    Context context;
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--restart-shell") == 0) {
        context.restartShell = true;
        ++next;
    }
    // Exactly one argument must be left for the path: with --restart-shell and a path argc is 3,
    // next is 2, and 2 + 1 matches. A missing path and an extra argument both end in the usage
    // text.
    if (next + 1 != argc) return Usage();
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    context.self = self;
    context.wine = WineVersion();
    if (!context.wine.empty()) SetSkipSuffix("; under " + context.wine);

    // A second checker would take the first one's changes for the user's.
    if (!OnlyChecker()) {
        Say("another dozwell-check is running in this session; let it finish, then run the check again");
        return 2;
    }
    // Comes after the test for a second checker, whose live journal would otherwise pass for a
    // leftover, and before the checks, which would otherwise take leftover settings for the
    // user's. It also precedes the path test, so a mistyped path does not hold up the restoring.
    if (!PutBackLeftover()) return 2;

    char full[MAX_PATH] = {};
    if (GetFullPathNameA(argv[next], MAX_PATH, full, nullptr) == 0 || !FileExists(full)) {
        Say(std::string("no such file: ") + argv[next]);
        return 2;
    }
    char longPath[MAX_PATH] = {};
    // Expands short 8.3 names in the path; if that fails, the full path is used as it is.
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
    // The refusals with exit code 2 all lie above this point; from here main goes on through every
    // check to PutBack, whatever the verdicts are.
    StartSession();

    CheckStart(context);
    CheckSleepNow(context);
    CheckSleepNever(context);
    CheckNoScreenSaver(context);
    CheckRestartManager(context);
    CheckExit(context);
    CheckShellRestart(context);

    PutBack();
    PrintClosingLine();
    // Skipped checks do not count as failures: a run in which everything was skipped still exits
    // with 0.
    return FailedCount() == 0 ? 0 : 1;
}
