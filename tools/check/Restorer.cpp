#include "Restorer.h"

#include "Journal.h"

namespace check {

Restorer::Restorer(JournalFile file, std::function<bool(const Step&)> apply)
    : file_(std::move(file)), apply_(std::move(apply)) {}

bool Restorer::BeforeChange(const Saved& present) {
    if (!list_.Remember(present)) return true;
    if (file_.write(JournalText(list_.Items()))) return true;
    list_.ForgetLast();
    return false;
}

PutBackResult Restorer::PutBackItems(const std::vector<Saved>& items) {
    PutBackResult result;
    for (const auto& item : items) {
        bool back = true;
        for (const auto& step : StepsOf(item)) back = apply_(step) && back;
        (back ? result.putBack : result.failed).push_back(item);
    }
    if (result.failed.empty()) {
        result.journalGone = file_.remove();
        return result;
    }
    // Kept for the next start, in their order of change as a journal has
    // them; should the write fail, the journal as it was lists them too.
    result.journalGone = false;
    file_.write(JournalText({result.failed.rbegin(), result.failed.rend()}));
    return result;
}

PutBackResult Restorer::PutBack() {
    if (list_.Empty()) return {};
    return PutBackItems(list_.Take());
}

Leftover Restorer::ReplayLeftover() {
    const auto text = file_.read();
    if (!text) return {};
    const auto saved = ParseJournal(*text);
    if (!saved) return {.found = true, .readable = false, .result = {}};
    return {.found = true, .readable = true, .result = PutBackItems({saved->rbegin(), saved->rend()})};
}

}  // namespace check
