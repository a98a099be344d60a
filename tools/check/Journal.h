// The restore list as a file: written before each new change, so that a
// checker that was killed, or a session that ended under it, leaves what
// the next start needs to put everything back. Pure text both ways.
#pragma once

#include "RestoreList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// Lines of tab-separated fields, texts escaped, data in hex; the last line
// says the file is whole.
std::string JournalText(const std::vector<Saved>& saved);

// nullopt for a file that is not one whole journal.
std::optional<std::vector<Saved>> ParseJournal(std::string_view text);

}  // namespace check
