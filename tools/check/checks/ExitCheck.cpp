// Exit from the tray menu during a Sleep Never visit: exit code 0, the
// screen saver's on/off setting back on, the icon gone.
#include "checks/Checks.h"
#include "checks/VisitEnd.h"

std::vector<check::Planned> ExitChanges(const Context&) { return RestChanges(); }

void CheckExit(const Context& context) {
    Group group("exit", {"exit-code", "flag-back", "icon-gone"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    CheckEndDuringVisit(context, group, dozwell,
                        {.after = "Exit", .limitMs = 10000, .begin = [&] { PostCommand(dozwell, CmdExit); }});
    EndDozwell(dozwell);
}
