// Each kind of saved thing, described in one table: which thing it is, its
// name, its journal lines, the steps of its change and the states they can
// leave, and how it goes back. Pure.
#pragma once

#include "restore/Fields.h"
#include "restore/Saved.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// Two states of one thing have one id.
std::string IdOf(const Saved& saved);

// The thing alone: "HKEY_CURRENT_USER\\...", "the mouse pointer".
std::string Named(const Saved& saved);

// Its lines in the journal, each ending in a line break.
std::string LinesOf(const Saved& saved);
// The next thing's lines; none where they are not those of one.
std::optional<Saved> TakeSaved(JournalLines& lines);

// The change that makes the value NAME under KEY hold WANTED (none: not
// there), from what it holds now.
Saved ValueChange(const std::string& key, const std::string& name, const ValueState& wanted, const Registry& now);
// The changes that make KEY hold exactly VALUES: each key above it that is
// not there made first, outermost first (so that each goes after the keys
// inside it), then the key itself.
std::vector<Saved> KeyChanges(const std::string& key, const std::vector<RegistryValue>& values, const Registry& now);

// The changes that make the RunOnce entry run COMMAND: its key made where
// there is none, then the entry.
std::vector<Saved> PutBackEntryChanges(const std::string& command, const Registry& now);

// The steps of its last change, in their order.
std::vector<Step> StepsOf(const Saved& saved);

// LATER's last change taken into KNOWN, a state of the same thing, which
// keeps its state before the run.
void Merge(Saved& known, const Saved& later);

// How one thing goes back. A registry value or key goes back only while it
// holds one of the states its last change's steps can leave, cut after any
// of them: any other is the user's, and stays. The rest goes back only in
// the sign-in the run was in.
struct Plan {
    std::optional<Saved> change{};  // the change that puts it back, journaled before it is made
    std::vector<Step> after{};      // then these, for this sign-in alone
    std::string leftAlone{};        // else why it stays as it is
};
Plan PlanPutBack(const Saved& saved, const Registry& now, bool sameSignIn);

// For a registry value or key, what it holds now, in words ("reads \"x\"
// (REG_SZ)", "is not there"), and whether that is its state before the
// run; none for the rest, whose steps read themselves back.
struct ReadBack {
    std::string words{};
    bool asItWas = false;
};
std::optional<ReadBack> ReadBackOf(const Saved& saved, const Registry& now);

}  // namespace check
