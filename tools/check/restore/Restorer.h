// The order that keeps nothing changed behind: a thing's first state, and
// what the checker is about to make it, go into the journal before the
// thing is changed; the end of a run puts back what still holds what the
// checker made it and removes the journal; a put-back that finds a journal
// of an earlier run does the same with it. Pure: the file, the registry and
// the steps are given.
#pragma once

#include "restore/Journal.h"
#include "restore/RestoreList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace check {

struct JournalFile {
    std::function<std::optional<std::string>()> read;  // nullopt: there is none
    std::function<bool(const std::string&)> write;     // replaces it whole
    std::function<bool()> remove;
};

struct LeftAlone {
    Saved saved;
    std::string why{};
    bool operator==(const LeftAlone&) const = default;
};

struct PutBackResult {
    std::vector<Saved> putBack;         // in the order they were put back (or found as they were)
    std::vector<LeftAlone> leftAlone{};   // changed since: the user's now
    std::vector<Saved> failed{};          // kept in the journal for the next put-back
    bool journalGone = true;            // false: a stale journal may be replayed later
};

struct Leftover {
    bool found = false;
    bool readable = true;  // false: left as it is, nothing done
    PutBackResult result;
};

class Restorer {
public:
    // SIGNIN names the sign-in this process runs in.
    Restorer(JournalFile file, Registry now, std::function<bool(const Step&)> apply, std::string signIn);

    // To be called just before changing a thing, with its present state and
    // what the checker will write (again after it, with what it did write,
    // should that differ). False when the journal could not be written:
    // then the change must not be made.
    bool BeforeChange(const Saved& present);

    // Whether this run has a journal.
    bool Journaled() const { return !list_.Empty(); }

    // Everything back that still holds what the checker made it, last
    // changed first.
    PutBackResult PutBack();

    // What an earlier run left in the journal, put back by the same rules.
    Leftover ReplayLeftover();

private:
    PutBackResult PutBackItems(const std::vector<Saved>& items, const std::string& signIn);

    JournalFile file_{};
    Registry now_;
    std::function<bool(const Step&)> apply_;
    std::string signIn_{};
    RestoreList list_;
};

}  // namespace check
