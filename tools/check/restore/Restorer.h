// The order that keeps nothing of the user's lost: a thing's first state,
// and the whole of the checker's change of it, go into the journal before
// the change's first step, so that a kill after any step leaves a state the
// put-back knows as the checker's own; the put-back itself is journaled so,
// change by change, and goes back over what it was cut short in. The
// journal goes only once everything in it is back or told as the user's.
// Pure: the file, the registry and the steps are given.
#pragma once

#include "restore/Journal.h"
#include "restore/Saved.h"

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

// What the put-back did with one thing.
enum class Outcome { Back, AsItWas, LeftAlone, NotBack };
struct Handled {
    Saved saved;
    Outcome outcome = Outcome::Back;
    std::string words{};  // what was read back, or why it stays
};
// The line that says so: "put back: X, which reads ...", "left as it is: X:
// why".
std::string LineOf(const Handled& handled);

struct PutBackResult {
    std::vector<Handled> handled{};  // in the order they were handled, the last changed first
    bool journalGone = true;         // false: it keeps what is not back, for the next put-back
};

struct Leftover {
    bool found = false;
    std::string refused{};  // why it was not acted on; then nothing was written, and it is kept
    PutBackResult result{};
};

enum class Made { Yes, NotJournaled, Outside, StepFailed };

class Restorer {
public:
    // SIGNIN names the sign-in this process runs in.
    Restorer(JournalFile file, Registry now, std::function<Seen(const Step&)> apply, std::string signIn);

    // A change of a thing: its state now as WAS and FROM, what the checker
    // makes it as TO. Journaled (unless the journal has all of it already),
    // then made step by step. Outside: not one of the things the checker
    // changes; NotJournaled: the journal could not be written. Either way
    // nothing was changed.
    Made Change(const Saved& change);
    // The same, journaled and not made: for a change the door makes itself
    // (Explorer ended), or a state kept before the first change.
    Made Note(const Saved& change);

    // Whether this run has a journal.
    bool Journaled() const { return !list_.empty(); }

    // Everything back that still holds what the checker's steps left, the
    // last changed first; the RunOnce entry last, and only once everything
    // else is.
    PutBackResult PutBack();

    // What an earlier run left in the journal, put back by the same rules.
    Leftover ReplayLeftover();

private:
    bool WriteList(const std::string& signIn);
    PutBackResult PutBackList(const std::string& signIn);
    Handled PutBackOne(const Saved& item, bool sameSignIn, const std::string& signIn);

    JournalFile file_{};
    Registry now_;
    std::function<Seen(const Step&)> apply_;
    std::string signIn_{};
    std::vector<Saved> list_{};  // in the order first changed
};

}  // namespace check
