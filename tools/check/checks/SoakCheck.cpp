// A soak: corner visits, the menu and Settings in a loop for as long as
// asked, sampling Dozwell's handles and GDI and USER objects once a round;
// after the first minute none may grow.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "desktop/Menu.h"
#include "judges/Growth.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

check::ResourceCounts CountsOf(HANDLE process) {
    check::ResourceCounts counts;
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles)) counts.handles = handles;
    counts.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    counts.user = GetGuiResources(process, GR_USEROBJECTS);
    return counts;
}

// Opens the tray menu as a right click on the icon does, then closes it.
std::string MenuOpenedAndClosed(const Dozwell& dozwell) {
    HWND menu = OpenTrayMenu(dozwell);
    if (menu == nullptr) return "the tray menu did not open within 3 s of a right click on the icon";
    if (!CloseMenu(dozwell.id, menu)) return "the tray menu was still open 3 s after Esc";
    return {};
}

std::string SettingsOpenedAndCancelled(const Dozwell& dozwell) {
    PostCommand(dozwell, CmdSettings);
    HWND dialog = WaitForDialog(dozwell, "Settings", 3000);
    if (dialog == nullptr) return "Settings did not open within 3 s of its menu command";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitUntil(3000, [&] { return !IsWindow(dialog); })) return "Settings was still open 3 s after Cancel";
    return {};
}

// One round; what went wrong, if anything.
std::string Round(const Dozwell& dozwell) {
    // Shorter than a tick: the Sleep Now corner's image at most, never its
    // start of the screen saver, which needs a second tick.
    MoveCursor(NowCornerPoint());
    Sleep(700);
    MoveCursor(MiddlePoint());
    Sleep(1100);
    MoveCursor(NeverCornerPoint());
    Sleep(1500);
    MoveCursor(MiddlePoint());
    Sleep(1100);
    if (std::string wrong = MenuOpenedAndClosed(dozwell); !wrong.empty()) return wrong;
    if (std::string wrong = SettingsOpenedAndCancelled(dozwell); !wrong.empty()) return wrong;
    if (!Running(dozwell)) return "Dozwell ended during the soak";
    return {};
}

}  // namespace

std::vector<check::Planned> SoakChanges(const Context& context) {
    return context.soakSeconds > 0 ? RestChanges() : std::vector<check::Planned>();
}

void CheckSoak(const Context& context) {
    Group group("soak", {"resources-flat"});
    check::SoakSeen seen;
    if (context.soakSeconds == 0) {
        seen.notAsked = "not asked for (--soak SECONDS)";
        return group.Give("resources-flat", check::JudgeResourcesFlat(seen));
    }
    seen.own = CountsOf(GetCurrentProcess());
    // Where the counts cannot be read, a soak would show nothing.
    if (seen.own.handles == 0 || seen.own.gdi == 0 || seen.own.user == 0)
        return group.Give("resources-flat", check::JudgeResourcesFlat(seen));
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < context.soakSeconds * 1000u) {
        seen.failed = Round(dozwell);
        if (!seen.failed.empty()) break;
        seen.samples.push_back({.atMs = GetTickCount() - began, .counts = CountsOf(dozwell.process)});
    }
    MoveCursor(MiddlePoint());
    group.Give("resources-flat", check::JudgeResourcesFlat(seen));
    EndDozwell(dozwell);
}
