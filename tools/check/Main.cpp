// dozwell-check: checks a Dozwell.exe on the desktop it runs on, from
// outside, and says what it saw, one line per check.
//
// Usage: dozwell-check [--restart-shell] PATH\Dozwell.exe
#include "Checks.h"
#include "Platform.h"
#include "Registry.h"
#include "Report.h"
#include "Session.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fputs(
        "usage: dozwell-check [--restart-shell] PATH\\Dozwell.exe\n"
        "  --restart-shell   also end Explorer and start it again, to see the icon come back\n",
        stderr);
    return 2;
}

void Announce(const Context& context) {
    Say("checking " + context.exe + (context.wine.empty() ? "" : " under " + context.wine) +
        "; it takes about a minute, leave the mouse alone meanwhile");
    Say("for the checks it changes, and puts back at the end, also after a failure or Ctrl+C:");
    Say(std::string("  Dozwell's settings key, HKEY_CURRENT_USER\\") + SettingsKey);
    Say(std::string("  the screen saver chosen, HKEY_CURRENT_USER\\") + DesktopKey +
        " SCRNSAVE.EXE (Blank for one check, none for another)");
    Say(std::string("  HKEY_CURRENT_USER\\") + DesktopKey +
        " ScreenSaverIsSecure and ScreenSaveActive (0, so the screen saver locks nothing, and 1)");
    Say("  the screen-saver flag (SPI_SETSCREENSAVEACTIVE, for this session only)");
    Say("  the cursor position");
    if (context.restartShell) Say("  and it ends Explorer and starts it again");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--dpi-control") == 0) return RunDpiControl();
    DeclarePerMonitorV2();

    Context context;
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--restart-shell") == 0) {
        context.restartShell = true;
        ++next;
    }
    if (next + 1 != argc) return Usage();
    char full[MAX_PATH] = {};
    if (GetFullPathNameA(argv[next], MAX_PATH, full, nullptr) == 0 || !FileExists(full)) {
        std::fprintf(stderr, "dozwell-check: no such file: %s\n", argv[next]);
        return 2;
    }
    char longPath[MAX_PATH] = {};
    context.exe = GetLongPathNameA(full, longPath, MAX_PATH) != 0 ? longPath : full;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    context.self = self;
    context.wine = WineVersion();

    // Its settings key and the screen saver would change under it.
    if (FindWindowA("Dozwell", nullptr) != nullptr) {
        Say("another Dozwell is running; end it first (Exit in its tray menu), then run the check again");
        return 2;
    }
    context.noDesktop = NoDesktopReason();
    Announce(context);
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
    return FailedCount() == 0 ? 0 : 1;
}
