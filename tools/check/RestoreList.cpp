#include "RestoreList.h"

#include <algorithm>
#include <cctype>

namespace check {

namespace {

std::string Folded(const std::string& text) {
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// Which thing a saved state is of: two states of one thing have equal ids.
std::string IdOf(const Saved& saved) {
    struct {
        std::string operator()(const SavedValue& v) const { return "value:" + Folded(v.key) + "\n" + Folded(v.name); }
        std::string operator()(const SavedKey& k) const { return "key:" + Folded(k.key); }
        std::string operator()(const SavedFlag&) const { return "flag"; }
        std::string operator()(const SavedCursor&) const { return "cursor"; }
    } id;
    return std::visit(id, saved);
}

void AppendSteps(const Saved& saved, std::vector<Step>& steps) {
    if (const auto* value = std::get_if<SavedValue>(&saved)) {
        if (value->value)
            steps.push_back(WriteValue{value->key, *value->value});
        else
            steps.push_back(DeleteValue{value->key, value->name});
    } else if (const auto* key = std::get_if<SavedKey>(&saved)) {
        if (!key->values) {
            steps.push_back(DeleteKey{key->key});
            return;
        }
        steps.push_back(ClearKey{key->key});
        for (const auto& v : *key->values) steps.push_back(WriteValue{key->key, v});
    } else if (const auto* flag = std::get_if<SavedFlag>(&saved)) {
        steps.push_back(SetFlag{flag->on});
    } else if (const auto* cursor = std::get_if<SavedCursor>(&saved)) {
        steps.push_back(SetCursor{cursor->x, cursor->y});
    }
}

}  // namespace

bool RestoreList::Remember(const Saved& saved) {
    const std::string id = IdOf(saved);
    for (const auto& known : saved_)
        if (IdOf(known) == id) return false;
    saved_.push_back(saved);
    return true;
}

std::vector<Step> RestoreList::TakeSteps() {
    std::vector<Step> steps;
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) AppendSteps(*it, steps);
    saved_.clear();
    return steps;
}

}  // namespace check
