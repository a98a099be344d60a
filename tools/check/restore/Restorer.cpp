#include "restore/Restorer.h"

#include "restore/Kinds.h"
#include "restore/Things.h"

#include <algorithm>

namespace check {

namespace {

std::optional<std::size_t> IndexOf(const std::vector<Saved>& list, const Saved& saved) {
    const std::string id = IdOf(saved);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (IdOf(list[i]) == id) return i;
    return std::nullopt;
}

// Whether THING is a value or key inside KEY, at any depth.
bool Inside(const Saved& thing, const std::string& key) {
    const std::string* at = nullptr;
    if (const auto* value = std::get_if<SavedValue>(&thing)) at = &value->key;
    if (const auto* inner = std::get_if<SavedKey>(&thing)) at = &inner->key;
    if (at == nullptr) return false;
    const std::string prefix = Folded(key) + "\\";
    const std::string folded = Folded(*at);
    return folded.compare(0, prefix.size(), prefix) == 0 ||
           (std::holds_alternative<SavedValue>(thing) && folded == Folded(key));
}

bool IsPutBackEntry(const Saved& saved) { return TargetOf(saved) == Target::PutBackEntry; }

}  // namespace

std::string LineOf(const Handled& handled) {
    const std::string named = Named(handled.saved);
    switch (handled.outcome) {
        case Outcome::Back: return "put back: " + named + ", which " + handled.words + ", as before the run";
        case Outcome::AsItWas: return "as it was: " + named + ", which " + handled.words;
        case Outcome::LeftAlone: return "left as it is: " + named + ": " + handled.words;
        case Outcome::NotBack: return "not put back: " + named + ", which " + handled.words;
    }
    return named;
}

Restorer::Restorer(JournalFile file, Registry now, std::function<Seen(const Step&)> apply, std::string signIn)
    : file_(std::move(file)), now_(std::move(now)), apply_(std::move(apply)), signIn_(std::move(signIn)) {}

bool Restorer::WriteList(const std::string& signIn) { return file_.write(JournalText({signIn, list_})); }

Made Restorer::Change(const Saved& change) {
    const Made journaled = Note(change);
    if (journaled != Made::Yes) return journaled;
    for (const auto& step : StepsOf(change))
        if (!apply_(step).took) return Made::StepFailed;
    return Made::Yes;
}

Made Restorer::Note(const Saved& change) {
    if (!TargetOf(change)) return Made::Outside;
    const std::vector<Saved> before = list_;
    const auto at = IndexOf(list_, change);
    const std::string old = at ? LinesOf(list_[*at]) : std::string();
    if (at)
        Merge(list_[*at], change);
    else
        list_.push_back(change);
    if ((!at || LinesOf(list_[*at]) != old) && !WriteList(signIn_)) {
        list_ = before;
        return Made::NotJournaled;
    }
    return Made::Yes;
}

Handled Restorer::PutBackOne(const Saved& item, bool sameSignIn, const std::string& signIn) {
    const Plan plan = PlanPutBack(item, now_, sameSignIn);
    if (!plan.leftAlone.empty()) return {item, Outcome::LeftAlone, plan.leftAlone};
    bool did = false;
    if (plan.change) {
        // Journaled as any change is, so that a put-back cut short is
        // finished by the next one.
        const auto at = IndexOf(list_, item);
        const std::string old = LinesOf(list_[*at]);
        Merge(list_[*at], *plan.change);
        if (LinesOf(list_[*at]) != old && !WriteList(signIn))
            return {item, Outcome::NotBack, "was left as it is, as the restore journal could not be written first"};
        for (const auto& step : StepsOf(*plan.change)) {
            const Seen seen = apply_(step);
            if (seen.took) continue;
            const auto read = ReadBackOf(item, now_);
            return {item, Outcome::NotBack, (read ? read->words : seen.saw) + " after a step of its put-back failed"};
        }
        did = true;
    }
    std::string words;
    if (const auto read = ReadBackOf(item, now_)) {
        if (!read->asItWas) return {item, Outcome::NotBack, read->words + " after its put-back"};
        words = read->words;
    }
    for (const auto& step : plan.after) {
        const Seen seen = apply_(step);
        words += words.empty() ? seen.saw : ", and its live setting for this sign-in " + seen.saw;
        if (!seen.took) return {item, Outcome::NotBack, words};
        did = true;
    }
    return {item, did ? Outcome::Back : Outcome::AsItWas, words};
}

PutBackResult Restorer::PutBackList(const std::string& signIn) {
    const bool sameSignIn = signIn == signIn_;
    PutBackResult result;
    std::vector<Saved> kept;
    std::vector<Saved> entry;
    const std::vector<Saved> items(list_.rbegin(), list_.rend());
    for (const auto& item : items) {
        if (IsPutBackEntry(item)) {
            entry.push_back(item);
            continue;
        }
        Handled handled{item, Outcome::NotBack, "was left as it is, as a key inside it is not back yet"};
        const auto* key = std::get_if<SavedKey>(&item);
        if (key == nullptr ||
            std::none_of(kept.begin(), kept.end(), [&](const Saved& k) { return Inside(k, key->key); }))
            handled = PutBackOne(item, sameSignIn, signIn);
        if (handled.outcome == Outcome::NotBack) kept.push_back(item);
        result.handled.push_back(handled);
    }
    // The entry that asks for this put-back goes last, once nothing else
    // is left; else it stays, and asks again at the next sign-in.
    for (const auto& item : entry) {
        if (!kept.empty()) {
            kept.push_back(item);
            if (const auto* value = std::get_if<SavedValue>(&item);
                value != nullptr && value->to && !SameValue(now_.value(value->key, value->name), value->to))
                apply_(PutValue{value->key, *value->to});
            continue;
        }
        const Handled handled = PutBackOne(item, sameSignIn, signIn);
        if (handled.outcome == Outcome::NotBack) kept.push_back(item);
        result.handled.push_back(handled);
    }
    if (kept.empty()) {
        list_.clear();
        result.journalGone = file_.remove();
        return result;
    }
    // What is kept, in the journal's order, with the put-back's own last
    // changes.
    std::vector<Saved> keep;
    for (const auto& item : list_)
        if (IndexOf(kept, item)) keep.push_back(item);
    list_ = keep;
    WriteList(signIn);
    result.journalGone = false;
    return result;
}

PutBackResult Restorer::PutBack() {
    if (list_.empty()) return {};
    return PutBackList(signIn_);
}

Leftover Restorer::ReplayLeftover() {
    const auto text = file_.read();
    if (!text) return {};
    const ReadJournal read = ParseJournal(*text);
    if (!read.journal) return {.found = true, .refused = read.refused, .result = {}};
    list_ = read.journal->saved;
    Leftover leftover{.found = true, .refused = {}, .result = PutBackList(read.journal->signIn)};
    list_.clear();
    return leftover;
}

}  // namespace check
