/*
 * Gives each kind of saved thing its own set of functions, and reaches them through a table
 * indexed by the variant's alternative. A saved value or key carries three states: was, before the
 * run, and from and to, the two ends of its last change. Merging moves from and to along and
 * leaves was, which is what a put-back aims at. Nothing here touches the registry or the screen:
 * the functions read a Registry they are given and return changes and steps for a caller to carry
 * out.
 */
#include "restore/Kinds.h"

#include "restore/Things.h"

#include <algorithm>
#include <iterator>

namespace check {

namespace {

const char* const OtherSignIn =
    "it belonged to the sign-in the run was in, which has ended; Windows set it afresh at this one";

std::string Bit(bool on) { return on ? "1" : "0"; }

// Any text but these two is no bit, and makes the line that holds it unreadable.
std::optional<bool> BitOf(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

std::string Registered(const std::string& key) { return "HKEY_CURRENT_USER\\" + key; }

// ---- a value: one step from FROM to TO --------------------------------------

std::string ValueId(const Saved& s) {
    const auto& v = std::get<SavedValue>(s);
    // The line break keeps key and name apart: with a backslash there, the name "b\c" under "a"
    // and the name "c" under "a\b" would share an id.
    return "value:" + Folded(v.key) + "\n" + Folded(v.name);
}

std::string ValueNamed(const Saved& s) {
    const auto& v = std::get<SavedValue>(s);
    return Registered(v.key) + " " + v.name;
}

std::string ValueLines(const Saved& s) {
    const auto& v = std::get<SavedValue>(s);
    return "value\t" + Escaped(v.key) + "\t" + Escaped(v.name) + "\n" + ValueStateLine("was", v.was) +
           ValueStateLine("from", v.from) + ValueStateLine("to", v.to);
}

std::optional<Saved> TakeValue(JournalLines& lines) {
    const auto head = lines.Take("value", 3);
    if (!head) return std::nullopt;
    const auto key = Unescaped((*head)[1]);
    const auto name = Unescaped((*head)[2]);
    if (!key || !name) return std::nullopt;
    // Each state is an optional in an optional: the outer one says whether its line could be read,
    // the inner one whether the value was there. The tests here are of the outer one, so a value
    // that was not there still reads well. A failure stops the later reads and shows as an empty
    // to.
    const auto was = TakeValueState(lines, "was", *name);
    const auto from = was ? TakeValueState(lines, "from", *name) : std::nullopt;
    const auto to = from ? TakeValueState(lines, "to", *name) : std::nullopt;
    if (!to) return std::nullopt;
    return SavedValue{*key, *name, *was, *from, *to};
}

std::vector<Step> ValueSteps(const Saved& s) {
    const auto& v = std::get<SavedValue>(s);
    // A change that ends where it began needs no step; otherwise a to without a value means
    // deletion.
    if (SameValue(v.from, v.to)) return {};
    if (v.to) return {PutValue{v.key, *v.to}};
    return {DropValue{v.key, v.name}};
}

// With was 1 and a change from 1 to 2, a later change from 2 to 3 leaves was 1, from 2 and to 3.
// Taking was from the later change would make the run's own 2 the state to go back to.
void MergeValue(Saved& known, const Saved& later) {
    auto& k = std::get<SavedValue>(known);
    k.from = std::get<SavedValue>(later).from;
    k.to = std::get<SavedValue>(later).to;
}

// With was 1, from 2 and to 3, a value that now holds 3 or 2 goes back to 1, one that holds 1
// needs no change, and one that holds 5 is left alone. from counts because the run may have ended
// after the journal was written and before the step was made.
Plan PlanValue(const Saved& s, const Registry& now, bool sameSignIn) {
    const auto& v = std::get<SavedValue>(s);
    const ValueState present = now.value(v.key, v.name);
    // Filled only in a sign-in other than the run's. It goes along even where the value itself
    // needs no change, but not where the value is left alone.
    std::vector<Step> after;
    // Windows loaded the profile as the run left it into this sign-in.
    if (const auto live = LiveStepOf(v); live && !sameSignIn) after.push_back(*live);
    if (SameValue(present, v.was)) return {.change = {}, .after = after, .leftAlone = {}};
    if (SameValue(present, v.from) || SameValue(present, v.to))
        return {.change = SavedValue{v.key, v.name, v.was, present, v.was}, .after = after, .leftAlone = {}};
    // from is named as a second possibility only where it differs from to.
    const std::string sooner = SameValue(v.from, v.to) ? "" : " (or " + Shown(v.from) + ", cut a step sooner)";
    return {.change = {},
            .after = {},
            .leftAlone = "it holds " + Shown(present) + " where the checker left " + Shown(v.to) + sooner +
                         ": it was changed since"};
}

std::optional<ReadBack> ValueReadBack(const Saved& s, const Registry& now) {
    const auto& v = std::get<SavedValue>(s);
    const ValueState present = now.value(v.key, v.name);
    return ReadBack{present ? "reads " + Shown(present) : "is not there", SameValue(present, v.was)};
}

// ---- a key: made, FROM's values deleted, TO's written; or deleted ------------

std::string KeyId(const Saved& s) { return "key:" + Folded(std::get<SavedKey>(s).key); }

std::string KeyNamed(const Saved& s) { return Registered(std::get<SavedKey>(s).key); }

std::string KeyLines(const Saved& s) {
    const auto& k = std::get<SavedKey>(s);
    return "key\t" + Escaped(k.key) + "\n" + KeyStateLines("was", k.was) + KeyStateLines("from", k.from) +
           KeyStateLines("to", k.to);
}

std::optional<Saved> TakeKey(JournalLines& lines) {
    const auto head = lines.Take("key", 2);
    if (!head) return std::nullopt;
    const auto key = Unescaped((*head)[1]);
    if (!key) return std::nullopt;
    const auto was = TakeKeyState(lines, "was");
    const auto from = was ? TakeKeyState(lines, "from") : std::nullopt;
    const auto to = from ? TakeKeyState(lines, "to") : std::nullopt;
    if (!to) return std::nullopt;
    return SavedKey{*key, *was, *from, *to};
}

// A change from values A and B to B and C deletes A, deletes B, writes B and writes C. KeyStates
// replays these same steps, so a change to them or to their order also changes which states a
// put-back recognises.
std::vector<Step> KeySteps(const Saved& s) {
    const auto& k = std::get<SavedKey>(s);
    if (!k.to) return k.from ? std::vector<Step>{DropKey{k.key}} : std::vector<Step>{};
    // from must be there for this shortcut: a missing key that is to be empty still needs its
    // MakeKey.
    if (k.from && SameValues(*k.from, *k.to)) return {};
    std::vector<Step> steps;
    if (!k.from) steps.push_back(MakeKey{k.key});
    if (k.from)
        for (const auto& value : *k.from) steps.push_back(DropValue{k.key, value.name});
    for (const auto& value : *k.to) steps.push_back(PutValue{k.key, value});
    return steps;
}

// Every state the last change's steps can leave, cut after any of them.
std::vector<KeyState> KeyStates(const SavedKey& k) {
    // The first state is the one before any step. From A to B the list is A, empty, B: one state
    // more than there are steps.
    std::vector<KeyState> states = {k.from};
    KeyState now = k.from;
    for (const auto& step : KeySteps(k)) {
        if (std::holds_alternative<MakeKey>(step)) now = std::vector<RegistryValue>();
        if (std::holds_alternative<DropKey>(step)) now.reset();
        const auto named = [&](const std::string& name) {
            // The name is copied into the inner function, which is used after the call that made
            // it has returned.
            return [&, name](const RegistryValue& v) { return Folded(v.name) == Folded(name); };
        };
        // now holds a value here, since KeySteps gives a DropValue only where from is there, and
        // no step before it removes the key.
        if (const auto* drop = std::get_if<DropValue>(&step)) std::erase_if(*now, named(drop->name));
        if (const auto* put = std::get_if<PutValue>(&step)) {
            if (!now) now = std::vector<RegistryValue>();
            // A write replaces the value of that name, so the old one goes before the new one is
            // added.
            std::erase_if(*now, named(put->value.name));
            now->push_back(put->value);
        }
        states.push_back(now);
    }
    return states;
}

bool Holds(const std::optional<KeyContents>& present, const KeyState& state) {
    if (!present || !state) return !present && !state;
    // A key with keys inside it matches no state, for the states record values alone. This is what
    // keeps PlanKey from deleting a key that someone has since put another key into.
    return !present->subkeys && SameValues(present->values, *state);
}

// The values of PRESENT that no state the steps can leave holds.
std::string Foreign(const KeyContents& present, const std::vector<KeyState>& states) {
    std::string foreign;
    for (const auto& value : present.values) {
        // One state that holds the value is enough, even if the key as a whole matches none.
        const bool known = std::any_of(states.begin(), states.end(), [&](const KeyState& state) {
            return state && std::any_of(state->begin(), state->end(),
                                        [&](const RegistryValue& v) { return SameValue(v, value); });
        });
        // Windows names the value without a name (Default).
        if (!known)
            foreign +=
                (foreign.empty() ? "" : ", ") + (value.name.empty() ? "(Default)" : value.name) + " " + Shown(value);
    }
    return foreign;
}

void MergeKey(Saved& known, const Saved& later) {
    auto& k = std::get<SavedKey>(known);
    k.from = std::get<SavedKey>(later).from;
    k.to = std::get<SavedKey>(later).to;
}

// The sign-in plays no part, as the key is judged by what it holds now.
Plan PlanKey(const Saved& s, const Registry& now, bool) {
    const auto& k = std::get<SavedKey>(s);
    const auto present = now.key(k.key);
    const auto states = KeyStates(k);
    const bool checkers =
        std::any_of(states.begin(), states.end(), [&](const KeyState& state) { return Holds(present, state); });
    if (!k.was) {
        // A key that was not there before and is not there now needs nothing: the empty plan has
        // no change, no steps and no reason.
        if (!present) return {};
        // A to without a value makes KeySteps give a single DropKey.
        if (checkers)
            return {.change = SavedKey{k.key, k.was, present->values, std::nullopt}, .after = {}, .leftAlone = {}};
        // Holds fails for a key with keys inside, so it comes this far even when its values are
        // the checker's own. It is asked before the values, whose list could then be empty.
        if (present->subkeys)
            return {.change = {},
                    .after = {},
                    .leftAlone = "the checker made it, and it holds a key now that is not the checker's"};
        return {.change = {},
                .after = {},
                .leftAlone = "the checker made it, and it holds values now that no step of the checker's wrote (" +
                             Foreign(*present, states) + ")"};
    }
    // A key that was there before the run and has been removed since is not made again.
    if (!present) return {.change = {}, .after = {}, .leftAlone = "it was removed since"};
    if (SameValues(present->values, *k.was)) return {};
    // from is what the key holds now, not the journaled to: after a change cut short, the steps
    // must delete the values really there.
    if (checkers) return {.change = SavedKey{k.key, k.was, present->values, k.was}, .after = {}, .leftAlone = {}};
    const std::string foreign = Foreign(*present, states);
    return {.change = {},
            .after = {},
            .leftAlone =
                foreign.empty()
                    ? "it lacks values that every step of the checker's left there: it was changed since"
                    : "it holds values that no step of the checker's wrote (" + foreign + "): it was changed since"};
}

// A missing key is as it was only if it was missing before the run.
std::optional<ReadBack> KeyReadBack(const Saved& s, const Registry& now) {
    const auto& k = std::get<SavedKey>(s);
    const auto present = now.key(k.key);
    if (!present) return ReadBack{"is not there", !k.was};
    std::string names;
    for (const auto& value : present->values) names += (names.empty() ? "" : ", ") + value.name;
    // The test of k.was comes first because a key that was not there has no values to compare.
    return ReadBack{names.empty() ? "is there, empty" : "holds " + names, k.was && SameValues(present->values, *k.was)};
}

// ---- the sign-in's own: the flag, the lock, the cursor, Explorer ------------

// The flag and the lock: one bit of the sign-in's live settings each, and
// the step that sets it.
template <typename Kind>
struct BitOfKind;
// The general template has no body, so a kind without its own specialisation does not compile.
template <>
struct BitOfKind<SavedFlag> {
    static constexpr const char* Word = "flag";
    static constexpr const char* Name = "the screen saver's on/off setting";
    using Put = PutFlag;
};
template <>
struct BitOfKind<SavedLock> {
    static constexpr const char* Word = "lock";
    static constexpr const char* Name = "the screen saver's lock on resume";
    using Put = PutLock;
};

template <typename Kind>
std::string BitId(const Saved&) {
    return BitOfKind<Kind>::Word;
}

template <typename Kind>
std::string BitNamed(const Saved&) {
    return BitOfKind<Kind>::Name;
}

template <typename Kind>
std::string BitLines(const Saved& s) {
    // Only the state before the run is written. to is left out, as PlanBit does not use it.
    return std::string(BitOfKind<Kind>::Word) + "\t" + Bit(std::get<Kind>(s).was) + "\n";
}

template <typename Kind>
std::optional<Saved> TakeBit(JournalLines& lines) {
    const auto head = lines.Take(BitOfKind<Kind>::Word, 2);
    const auto was = head ? BitOf((*head)[1]) : std::nullopt;
    if (!was) return std::nullopt;
    // The line holds one bit, so to is filled with the same one as was.
    return Kind{*was, *was};
}

template <typename Kind>
std::vector<Step> BitSteps(const Saved& s) {
    // The step is given even when the bit may already be so, as no from is kept to compare with.
    return {typename BitOfKind<Kind>::Put{std::get<Kind>(s).to}};
}

template <typename Kind>
void MergeBit(Saved& known, const Saved& later) {
    std::get<Kind>(known).to = std::get<Kind>(later).to;
}

template <typename Kind>
Plan PlanBit(const Saved& s, const Registry&, bool sameSignIn) {
    // In another sign-in the bit read before the run says nothing about the present setting, so no
    // step is planned.
    if (!sameSignIn) return {.change = {}, .after = {}, .leftAlone = OtherSignIn};
    // The put-back is a step in after and not a change, so there is nothing new to journal for it.
    return {.change = {}, .after = {typename BitOfKind<Kind>::Put{std::get<Kind>(s).was}}, .leftAlone = {}};
}

std::string CursorId(const Saved&) { return "cursor"; }
std::string CursorNamed(const Saved&) { return "the mouse pointer"; }

std::string CursorLines(const Saved& s) {
    const Point& was = std::get<SavedCursor>(s).was;
    return "cursor\t" + std::to_string(was.x) + "\t" + std::to_string(was.y) + "\n";
}

std::optional<Saved> TakeCursor(JournalLines& lines) {
    const auto head = lines.Take("cursor", 3);
    // A missing head leaves both numbers empty, so the one test below covers a wrong line and a
    // bad number alike.
    const auto x = head ? IntegerOf((*head)[1]) : std::nullopt;
    const auto y = head ? IntegerOf((*head)[2]) : std::nullopt;
    if (!x || !y) return std::nullopt;
    return SavedCursor{{*x, *y}, {*x, *y}};
}

std::vector<Step> CursorSteps(const Saved& s) { return {PutCursor{std::get<SavedCursor>(s).to}}; }
void MergeCursor(Saved& known, const Saved& later) {
    std::get<SavedCursor>(known).to = std::get<SavedCursor>(later).to;
}

Plan PlanCursor(const Saved& s, const Registry&, bool sameSignIn) {
    if (!sameSignIn) return {.change = {}, .after = {}, .leftAlone = OtherSignIn};
    return {.change = {}, .after = {PutCursor{std::get<SavedCursor>(s).was}}, .leftAlone = {}};
}

std::string ShellId(const Saved&) { return "shell"; }
std::string ShellNamed(const Saved&) { return "Explorer"; }
std::string ShellLines(const Saved&) { return "shell\n"; }

std::optional<Saved> TakeShell(JournalLines& lines) {
    // The word stands alone on its line, hence a count of 1.
    if (!lines.Take("shell", 1)) return std::nullopt;
    return SavedShell{};
}

// The door ends Explorer itself: no step of the pure side stands for it.
std::vector<Step> ShellSteps(const Saved&) { return {}; }
void MergeShell(Saved&, const Saved&) {}

Plan PlanShell(const Saved&, const Registry&, bool sameSignIn) {
    if (!sameSignIn) return {.change = {}, .after = {}, .leftAlone = OtherSignIn};
    // Going back means starting Explorer again; there is no state to compare first.
    return {.change = {}, .after = {StartShell{}}, .leftAlone = {}};
}

std::optional<ReadBack> ReadsItself(const Saved&, const Registry&) { return std::nullopt; }

// ---- the table, one row a kind, in the order of Saved's alternatives ---------

struct KindRow {
    // Must equal the word that lines writes and take asks for, since TakeSaved picks the row by
    // it.
    const char* word;  // the first field of its journal lines
    std::string (*id)(const Saved&);
    std::string (*named)(const Saved&);
    std::string (*lines)(const Saved&);
    std::optional<Saved> (*take)(JournalLines&);
    std::vector<Step> (*steps)(const Saved&);
    void (*merge)(Saved&, const Saved&);
    Plan (*plan)(const Saved&, const Registry&, bool);
    std::optional<ReadBack> (*readBack)(const Saved&, const Registry&);
};

const KindRow Kinds[] = {
    {"value", ValueId, ValueNamed, ValueLines, TakeValue, ValueSteps, MergeValue, PlanValue, ValueReadBack},
    {"key", KeyId, KeyNamed, KeyLines, TakeKey, KeySteps, MergeKey, PlanKey, KeyReadBack},
    {"flag", BitId<SavedFlag>, BitNamed<SavedFlag>, BitLines<SavedFlag>, TakeBit<SavedFlag>, BitSteps<SavedFlag>,
     MergeBit<SavedFlag>, PlanBit<SavedFlag>, ReadsItself},
    {"lock", BitId<SavedLock>, BitNamed<SavedLock>, BitLines<SavedLock>, TakeBit<SavedLock>, BitSteps<SavedLock>,
     MergeBit<SavedLock>, PlanBit<SavedLock>, ReadsItself},
    {"cursor", CursorId, CursorNamed, CursorLines, TakeCursor, CursorSteps, MergeCursor, PlanCursor, ReadsItself},
    {"shell", ShellId, ShellNamed, ShellLines, TakeShell, ShellSteps, MergeShell, PlanShell, ReadsItself},
};
// This checks the number of rows, not their order. Two rows swapped would still compile, and
// std::get would then throw std::bad_variant_access in their functions.
static_assert(std::size(Kinds) == std::variant_size_v<Saved>, "one row for each kind of saved thing");

const KindRow& RowOf(const Saved& saved) { return Kinds[saved.index()]; }

}  // namespace

std::string IdOf(const Saved& saved) { return RowOf(saved).id(saved); }

std::string Named(const Saved& saved) { return RowOf(saved).named(saved); }

std::string LinesOf(const Saved& saved) { return RowOf(saved).lines(saved); }

std::optional<Saved> TakeSaved(JournalLines& lines) {
    // A word that no row has takes no line. At the end of the lines Peek gives an empty word,
    // which matches no row either.
    for (const auto& row : Kinds)
        if (lines.Peek() == row.word) return row.take(lines);
    return std::nullopt;
}

Saved ValueChange(const std::string& key, const std::string& name, const ValueState& wanted, const Registry& now) {
    const ValueState present = now.value(key, name);
    // was and from are both the present state, as for a first change. For a thing already changed
    // in this run, Merge drops this was and keeps the first one.
    return SavedValue{key, name, present, present, wanted};
}

std::vector<Saved> KeyChanges(const std::string& key, const std::vector<RegistryValue>& values, const Registry& now) {
    std::vector<Saved> changes;
    // For "A\B\C" this looks at "A", then at "A\B"; the key itself follows after the loop. A key
    // above that is already there gets no change, so a put-back has nothing to undo for it.
    for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
        if (const std::string above = key.substr(0, slash); !now.key(above))
            changes.emplace_back(SavedKey{above, std::nullopt, std::nullopt, std::vector<RegistryValue>()});
    const auto present = now.key(key);
    // A missing key becomes a state without a value, which is not the same as a key that is there
    // and empty.
    const KeyState state = present ? KeyState(present->values) : KeyState();
    changes.emplace_back(SavedKey{key, state, state, values});
    return changes;
}

std::vector<Saved> PutBackEntryChanges(const std::string& command, const Registry& now) {
    const Saved entry = ValueChange(RunOnceKey, PutBackEntry, TextValue(PutBackEntry, command), now);
    if (now.key(RunOnceKey)) return {entry};
    // This change records the key as made empty, so its states are not there and empty. While the
    // entry is still in it, the key matches neither and PlanKey leaves it alone; the entry
    // therefore has to go back before the key.
    const Saved key = SavedKey{RunOnceKey, std::nullopt, std::nullopt, std::vector<RegistryValue>()};
    return {key, entry};
}

std::vector<Step> StepsOf(const Saved& saved) { return RowOf(saved).steps(saved); }

// Both must be of one kind: the row is chosen by known alone, and std::get throws if later holds
// another.
void Merge(Saved& known, const Saved& later) { RowOf(known).merge(known, later); }

// Only a plan: the steps of its change come from StepsOf, and those in after follow them.
Plan PlanPutBack(const Saved& saved, const Registry& now, bool sameSignIn) {
    return RowOf(saved).plan(saved, now, sameSignIn);
}

std::optional<ReadBack> ReadBackOf(const Saved& saved, const Registry& now) {
    return RowOf(saved).readBack(saved, now);
}

}  // namespace check
