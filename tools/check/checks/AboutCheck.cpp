// The About box, opened from the menu's About item: it shows the version
// that Dozwell.exe's version block holds; asked for again while it is open,
// no second box shows; a click on OK closes it, and Dozwell runs on.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "desktop/Menu.h"
#include "judges/About.h"
#include "verdicts/Report.h"
#include "win32/VersionBlock.h"
#include "win32/Wait.h"

namespace {

constexpr const char* Title = "About Dozwell";

HWND OpenAbout(const Dozwell& dozwell) {
    HWND menu = OpenTrayMenu(dozwell);
    if (menu == nullptr || !ChooseFromMenu(dozwell, menu, 'a')) return nullptr;
    return WaitForDialog(dozwell, Title, 5000);
}

// The texts of its controls; a picture's static holds an icon's number, not text.
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    const bool picture = lstrcmpiA(className, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (!picture) reinterpret_cast<std::vector<std::string>*>(param)->push_back(ControlText(child));
    return TRUE;
}

// Asked again from the menu, as the user would while the box is open; where
// the menu does not open meanwhile, by its command, as the menu sends it.
int MostAfterAskingAgain(const Dozwell& dozwell, std::string& asked) {
    asked = "the menu's About item was chosen again while the box was open";
    HWND menu = OpenTrayMenu(dozwell);
    if (menu == nullptr || !ChooseFromMenu(dozwell, menu, 'a')) {
        asked = "the About command came again while the box was open (the menu did not open)";
        PostCommand(dozwell, CmdAbout);
    }
    int most = 0;
    HoldsFor(2000, [&] {
        most = std::max(most, DialogsOf(dozwell, Title));
        return true;
    });
    return most;
}

}  // namespace

std::vector<check::Planned> AboutChanges(const Context&) { return RestChanges(); }

void CheckAbout(const Context& context) {
    Group group("about", {"opens", "version", "once", "ok-closes"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    HWND box = OpenAbout(dozwell);
    if (box == nullptr) {
        group.Fail("opens", "no window titled \"About Dozwell\" of Dozwell's within 5 s of the menu's About item");
        group.SkipRest("there was no About box");
        return EndDozwell(dozwell);
    }
    group.Pass("opens");
    std::vector<std::string> texts;
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
    group.Give("version", check::JudgeAboutVersion(VersionString(context.exe, "FileVersion"), texts));
    std::string asked;
    const int most = MostAfterAskingAgain(dozwell, asked);
    group.Give("once", check::JudgeAboutOnce(most, asked));

    // Whichever box is open now: the first, or one that came after it.
    box = DialogOf(dozwell, Title);
    if (box == nullptr) {
        group.Skip("ok-closes", "no About box was open any more to close");
    } else {
        const std::string way = ClickControl(GetDlgItem(box, IDOK));
        if (!DialogGone(box, 3000))
            group.Fail("ok-closes", "the About box was still open 3 s after a click on OK" +
                                         (way.empty() ? std::string() : " (by " + way + ")"));
        else
            group.Pass("ok-closes", way.empty() ? "" : "by " + way);
    }
    while (HWND left = DialogOf(dozwell, Title)) {
        if (!CancelDialog(left)) break;
    }
    EndDozwell(dozwell);
}
