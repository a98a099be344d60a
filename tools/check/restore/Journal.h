// The restore journal as a file's text: what the checker changed, written
// before each change so that a checker that was killed, or a session that
// ended under it, leaves what a later put-back needs. Its last line is a
// checksum of the rest, so that a journal cut short or changed since is
// known and refused. Pure text both ways.
#pragma once

#include "restore/Saved.h"

#include <cstdint>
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

std::string JournalText(const Journal& journal);

// A journal the put-back may act on, or why it may not: its checksum fails,
// a line is not one the checker writes, or it names a thing the checker
// never changes.
struct ReadJournal {
    std::optional<Journal> journal{};
    std::string refused{};
};
ReadJournal ParseJournal(std::string_view text);

// CRC-32 (IEEE 802.3), as zlib computes it.
std::uint32_t Crc32(std::string_view text);

}  // namespace check
