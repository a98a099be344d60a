// The tray calls of a run, and a watch that there is never a second icon.
#pragma once

#include "ProgramRun.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TrayCalls {

// "ADD MODIFY ...": the kinds of the tray calls among these, in order.
inline std::string Kinds(const std::vector<std::string>& calls) {
    std::string kinds;
    for (const std::string& call : ProgramRun::Named(calls, {"Shell_NotifyIconA"})) {
        const std::size_t start = call.find("NIM_") + 4;
        if (!kinds.empty()) kinds += ' ';
        kinds += call.substr(start, call.find(',') - start);
    }
    return kinds;
}

// The most icons in the tray at once, looked at at every message of every loop.
inline int MostIcons = 0;
inline void CountIcons() {
    MostIcons = 0;
    Sim::ObserveMessages([](const MSG&) { MostIcons = std::max(MostIcons, static_cast<int>(Sim::TrayIcons().size())); },
                         [] { MostIcons = std::max(MostIcons, static_cast<int>(Sim::TrayIcons().size())); });
}

}  // namespace TrayCalls
