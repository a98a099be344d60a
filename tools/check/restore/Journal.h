// The restore list as a file: written before each change, so that a checker
// that was killed, or a session that ended under it, leaves what a later
// put-back needs. Pure text both ways.
#pragma once

#include "restore/RestoreList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Journal {
    std::string signIn{};  // which sign-in the run was in
    std::vector<Saved> saved{};
    bool operator==(const Journal&) const = default;
};

// Lines of tab-separated fields, texts escaped, data in hex; the last line
// says the file is whole.
std::string JournalText(const Journal& journal);

// nullopt for a file that is not one whole journal.
std::optional<Journal> ParseJournal(std::string_view text);

}  // namespace check
