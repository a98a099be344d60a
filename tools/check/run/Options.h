// The checker's command line. Pure, so that each form is tested anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

// The parts of a run, in their order; --only names some of them.
inline constexpr const char* Parts[] = {"start",          "dialogs", "sleep-now", "sleep-never",     "no-saver",
                                        "restart-manager", "exit",    "soak",      "explorer-restart"};

enum class Mode { Check, Compare, Observed, PutBack, Watch, DpiControl, IconProbe, Usage };

struct Options {
    Mode mode = Mode::Usage;
    bool restartShell = false;
    std::optional<unsigned> soakSeconds{};
    std::vector<std::string> only{};  // empty: every part
    std::string exe{};                // Check: Dozwell.exe
    std::string expected{};           // Compare: the list
    std::string log{};                // Compare and Observed: the checker's log
    std::uintptr_t watched = 0;       // Watch: the handle of the checker it watches, inherited from it
    std::string error{};              // Usage: what was wrong, if anything
};

// ARGS without the program's own name.
Options ParseOptions(const std::vector<std::string>& args);

// Whether OPTIONS has the part run.
bool Runs(const Options& options, const std::string& part);

}  // namespace check
