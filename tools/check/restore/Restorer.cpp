#include "restore/Restorer.h"

namespace check {

Restorer::Restorer(JournalFile file, Registry now, std::function<bool(const Step&)> apply, std::string signIn)
    : file_(std::move(file)), now_(std::move(now)), apply_(std::move(apply)), signIn_(std::move(signIn)) {}

bool Restorer::BeforeChange(const Saved& present) {
    const RestoreList before = list_;
    if (!list_.Remember(present)) return true;
    if (file_.write(JournalText({.signIn = signIn_, .saved = list_.Items()}))) return true;
    list_ = before;
    return false;
}

PutBackResult Restorer::PutBackItems(const std::vector<Saved>& items, const std::string& signIn) {
    PutBackResult result;
    for (const auto& item : items) {
        const Plan plan = PlanPutBack(item, now_, signIn == signIn_);
        if (!plan.leftAlone.empty()) {
            result.leftAlone.push_back({item, plan.leftAlone});
            continue;
        }
        bool back = true;
        for (const auto& step : plan.steps) back = apply_(step) && back;
        (back ? result.putBack : result.failed).push_back(item);
    }
    if (result.failed.empty()) {
        result.journalGone = file_.remove();
        return result;
    }
    // Kept for the next put-back, in their order of change as a journal has
    // them; should the write fail, the journal as it was lists them too.
    result.journalGone = false;
    file_.write(JournalText({.signIn = signIn, .saved = {result.failed.rbegin(), result.failed.rend()}}));
    return result;
}

PutBackResult Restorer::PutBack() {
    if (list_.Empty()) return {};
    return PutBackItems(list_.Take(), signIn_);
}

Leftover Restorer::ReplayLeftover() {
    const auto text = file_.read();
    if (!text) return {};
    const auto journal = ParseJournal(*text);
    if (!journal) return {.found = true, .readable = false, .result = {}};
    return {.found = true,
            .readable = true,
            .result = PutBackItems({journal->saved.rbegin(), journal->saved.rend()}, journal->signIn)};
}

}  // namespace check
