// A Dozwell that went by itself during a check: its exit code in words, and
// the crash dialog that Windows (or Wine) shows for it. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

// "0", "1", or an exception's code in hex with its name: "0xC0000005 (an
// access violation)".
std::string ExitCodeText(std::uint32_t code);

// Whether the process of that image (its file name, in any case) is the
// one that shows a program's crash: Windows Error Reporting, or Wine's
// debugger.
bool IsCrashReporter(const std::string& image);

// Whether any of TEXTS (a window's title and its controls' texts) names the
// program: its file name (Dozwell.exe), the name without ".exe" as a word of
// its own, or its description from the version block.
bool NamesProgram(const std::vector<std::string>& texts, const std::string& fileName, const std::string& description);

// How the Dozwell under check went by itself.
struct Gone {
    std::string dialog{};                  // the crash dialog seen for it, in words; empty: none
    bool ended = false;                    // its process has ended (after the dialog closed, if one came)
    std::optional<std::uint32_t> code{};   // its exit code then
};
// The sentence the check it went during fails with; empty when it did not go.
std::string GoneText(const Gone& gone);

}  // namespace check
