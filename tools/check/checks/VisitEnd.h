// Dozwell ended from outside during a Sleep Never visit, as the user's Exit
// or an installer's Restart Manager would: its exit code, the screen saver's
// on/off setting back on, its icon gone. Checks exit-code, flag-back and
// icon-gone of the group.
#pragma once

#include "desktop/Dozwell.h"
#include "verdicts/Report.h"

#include <functional>
#include <string>

struct Ending {
    const char* after;                                                   // "Exit", "RmShutdown began"
    DWORD limitMs;                                                       // how long Dozwell may take to end
    std::function<void()> begin;                                         // starts the ending and returns
    std::function<std::string()> detail = [] { return std::string(); };  // for the exit code's line
};

void CheckEndDuringVisit(const Context& context, Group& group, Dozwell& dozwell, const Ending& ending);
