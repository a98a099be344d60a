// The order that keeps nothing changed behind: a thing's first state goes
// into the journal before the thing is changed; the end of a run puts
// everything back and removes the journal; a start that finds a journal
// puts back what it lists first. Pure: the file and the steps are given.
#pragma once

#include "RestoreList.h"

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

struct PutBackResult {
    std::vector<Saved> putBack;  // in the order they were put back
    std::vector<Saved> failed;   // kept in the journal for the next start
    bool journalGone = true;     // false: a stale journal may be replayed later
};

struct Leftover {
    bool found = false;
    bool readable = true;  // false: left as it is, nothing done
    PutBackResult result;
};

class Restorer {
public:
    Restorer(JournalFile file, std::function<bool(const Step&)> apply);

    // To be called with the present state of a thing just before changing
    // it. False when its first state could not be written to the journal:
    // then the change must not be made.
    bool BeforeChange(const Saved& present);

    // Everything back, last changed first.
    PutBackResult PutBack();

    // What an earlier run left in the journal, put back.
    Leftover ReplayLeftover();

private:
    PutBackResult PutBackItems(const std::vector<Saved>& items);

    JournalFile file_;
    std::function<bool(const Step&)> apply_;
    RestoreList list_;
};

}  // namespace check
