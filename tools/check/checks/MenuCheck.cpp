// The tray menu: a right click opens it with About, Settings, Dozwell
// Active and Exit in that order, the Dozwell Active item checked while the
// corners are watched; a double click on the icon opens Settings.
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "desktop/Menu.h"
#include "judges/Menu.h"
#include "verdicts/Report.h"

namespace {

check::Verdict DoubleClickVerdict(const Dozwell& dozwell) {
    PostMessageA(dozwell.window, TrayCallbackMessage, 1, WM_LBUTTONDBLCLK);
    HWND settings = WaitForDialog(dozwell, "Settings", 3000);
    const check::Verdict verdict = check::JudgeDoubleClick(settings != nullptr, ShownTitles(dozwell));
    if (settings != nullptr) CancelDialog(settings);
    return verdict;
}

}  // namespace

std::vector<check::Planned> MenuChanges(const Context&) { return RestChanges(); }

void CheckMenu(const Context& context) {
    Group group("menu", {"opens", "items", "active-checked", "double-click"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    const check::MenuSeen seen = LookAtTrayMenu(context, dozwell);
    group.Give("opens", check::JudgeMenuOpens(seen));
    group.Give("items", check::JudgeMenuItems(seen));
    group.Give("active-checked", check::JudgeActiveMark(seen, true));
    group.Give("double-click", DoubleClickVerdict(dozwell));
    EndDozwell(dozwell);
}
