// The checker's command line. Pure, so that each form is tested anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

// The parts of a run, in their order; --only names some of them.
inline constexpr const char* Parts[] = {
    "start", "menu",  "settings", "tray",     "watching-off",    "noshow", "launch", "about",
    "corner-size", "dialogs", "sleep-now", "sleep-never", "hold", "timing", "cost", "no-saver",
    "restart-manager", "exit", "soak", "explorer-restart"};

// The hold's least length, which --hold may only make longer.
inline constexpr unsigned LeastHoldSeconds = 30;

enum class Mode { Check, Compare, Observed, PutBack, Watch, DpiControl, IconProbe, MenuProbe, IdleProbe, BusyProbe, Usage };

struct Options {
    Mode mode = Mode::Usage;
    bool restartShell = false;
    std::optional<unsigned> soakSeconds{};
    unsigned holdSeconds = LeastHoldSeconds;
    std::vector<std::string> only{};  // empty: every part
    std::string exe{};                // Check: Dozwell.exe
    std::string expected{};           // Compare: the list
    std::string log{};                // Compare and Observed: the checker's log
    std::uintptr_t watched = 0;       // Watch: the handle of the checker it watches, inherited from it
    bool checked = false;             // MenuProbe: its Dozwell Active item checked
    std::string error{};              // Usage: what was wrong, if anything
};

// ARGS without the program's own name.
Options ParseOptions(const std::vector<std::string>& args);

// Whether OPTIONS has the part run.
bool Runs(const Options& options, const std::string& part);

}  // namespace check
