#include "restore/RestoreList.h"

#include <algorithm>
#include <cctype>

namespace check {

namespace {

constexpr std::uint32_t RegSz = 1;
constexpr std::uint32_t RegExpandSz = 2;
constexpr std::uint32_t RegDword = 4;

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
        std::string operator()(const SavedLock&) const { return "lock"; }
        std::string operator()(const SavedCursor&) const { return "cursor"; }
        std::string operator()(const SavedShell&) const { return "shell"; }
    } id;
    return std::visit(id, saved);
}

bool Same(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b) { return SameValue(a, b); }

bool Holds(const std::vector<RegistryValue>& values, const RegistryValue& value) {
    return std::any_of(values.begin(), values.end(), [&](const RegistryValue& v) { return Same(v, value); });
}

// The same values in any order.
bool SameValues(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const RegistryValue& v) { return Holds(b, v); });
}

std::string Names(const std::vector<RegistryValue>& values, const std::vector<RegistryValue>& except) {
    std::string names;
    for (const auto& value : values)
        if (!Holds(except, value)) names += (names.empty() ? "" : ", ") + value.name;
    return names;
}

Plan PlanValue(const SavedValue& v, const Registry& now) {
    const auto present = now.value(v.key, v.name);
    if (Same(present, v.value)) return {};
    if (!Same(present, v.wrote))
        return {.steps = {},
                .leftAlone = "it holds " + Shown(present) + " where the checker left " + Shown(v.wrote) +
                             ": it was changed since"};
    if (v.value) return {.steps = {WriteValue{v.key, *v.value}}, .leftAlone = {}};
    return {.steps = {DeleteValue{v.key, v.name}}, .leftAlone = {}};
}

Plan PlanKey(const SavedKey& k, const Registry& now) {
    const auto present = now.key(k.key);
    if (!k.values) {
        if (!present) return {};
        if (present->subkeys)
            return {.steps = {}, .leftAlone = "the checker made it, and it holds keys now that the checker did not"};
        const std::string others = Names(present->values, k.wrote);
        if (!others.empty())
            return {.steps = {},
                    .leftAlone = "the checker made it, and it holds values now that the checker did not write (" +
                                 others + ")"};
        return {.steps = {DeleteKey{k.key}}, .leftAlone = {}};
    }
    if (!present) return {.steps = {}, .leftAlone = "it was removed since"};
    if (SameValues(present->values, *k.values)) return {};
    if (!SameValues(present->values, k.wrote))
        return {.steps = {}, .leftAlone = "it holds other values than the checker wrote: it was changed since"};
    std::vector<Step> steps = {ClearKey{k.key}};
    for (const auto& value : *k.values) steps.push_back(WriteValue{k.key, value});
    return {.steps = steps, .leftAlone = {}};
}

}  // namespace

bool SameValue(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b) {
    if (!a || !b) return !a && !b;
    return Folded(a->name) == Folded(b->name) && a->type == b->type && a->data == b->data;
}

Plan PlanPutBack(const Saved& saved, const Registry& now, bool sameSignIn) {
    if (const auto* value = std::get_if<SavedValue>(&saved)) return PlanValue(*value, now);
    if (const auto* key = std::get_if<SavedKey>(&saved)) return PlanKey(*key, now);
    if (!sameSignIn)
        return {.steps = {},
                .leftAlone = "it belongs to the sign-in the run was in, which has ended; Windows set it afresh at this "
                             "one"};
    struct {
        std::vector<Step> operator()(const SavedFlag& f) const { return {SetFlag{f.on}}; }
        std::vector<Step> operator()(const SavedLock& l) const { return {SetLock{l.on}}; }
        std::vector<Step> operator()(const SavedCursor& c) const { return {SetCursor{c.x, c.y}}; }
        std::vector<Step> operator()(const SavedShell&) const { return {StartShell{}}; }
        std::vector<Step> operator()(const SavedValue&) const { return {}; }
        std::vector<Step> operator()(const SavedKey&) const { return {}; }
    } steps;
    return {.steps = std::visit(steps, saved), .leftAlone = {}};
}

std::string Describe(const Saved& saved) {
    struct {
        std::string operator()(const SavedValue& v) const { return "HKEY_CURRENT_USER\\" + v.key + " " + v.name; }
        std::string operator()(const SavedKey& k) const {
            return "HKEY_CURRENT_USER\\" + k.key + (k.values ? "" : " (removed: it was not there)");
        }
        std::string operator()(const SavedFlag& f) const {
            return std::string("the screen saver's on/off setting (") + (f.on ? "on" : "off") + ")";
        }
        std::string operator()(const SavedLock& l) const {
            return std::string("the screen saver's lock on resume (") + (l.on ? "on" : "off") + ")";
        }
        std::string operator()(const SavedCursor& c) const {
            return "the mouse pointer (to " + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        }
        std::string operator()(const SavedShell&) const { return "Explorer (started again unless it runs)"; }
    } describe;
    return std::visit(describe, saved);
}

std::string Named(const Saved& saved) {
    struct {
        std::string operator()(const SavedValue& v) const { return "HKEY_CURRENT_USER\\" + v.key + " " + v.name; }
        std::string operator()(const SavedKey& k) const { return "HKEY_CURRENT_USER\\" + k.key; }
        std::string operator()(const SavedFlag&) const { return "the screen saver's on/off setting"; }
        std::string operator()(const SavedLock&) const { return "the screen saver's lock on resume"; }
        std::string operator()(const SavedCursor&) const { return "the mouse pointer"; }
        std::string operator()(const SavedShell&) const { return "Explorer"; }
    } named;
    return std::visit(named, saved);
}

std::string Shown(const std::optional<RegistryValue>& value) {
    if (!value) return "none";
    if (value->type == RegSz || value->type == RegExpandSz) {
        std::string text(value->data.begin(), value->data.end());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        return "\"" + text + "\"";
    }
    if (value->type == RegDword && value->data.size() == 4) {
        const std::uint32_t number = value->data[0] | value->data[1] << 8 | value->data[2] << 16 |
                                     static_cast<std::uint32_t>(value->data[3]) << 24;
        return std::to_string(number);
    }
    return "a value of type " + std::to_string(value->type) + " and " + std::to_string(value->data.size()) + " bytes";
}

bool RestoreList::Remember(const Saved& saved) {
    const std::string id = IdOf(saved);
    for (auto& known : saved_) {
        if (IdOf(known) != id) continue;
        if (auto* value = std::get_if<SavedValue>(&known)) {
            const auto& wrote = std::get<SavedValue>(saved).wrote;
            if (value->wrote == wrote) return false;
            value->wrote = wrote;
            return true;
        }
        if (auto* key = std::get_if<SavedKey>(&known)) {
            const auto& wrote = std::get<SavedKey>(saved).wrote;
            if (key->wrote == wrote) return false;
            key->wrote = wrote;
            return true;
        }
        return false;
    }
    saved_.push_back(saved);
    return true;
}

std::vector<Saved> RestoreList::Take() {
    std::vector<Saved> taken(saved_.rbegin(), saved_.rend());
    saved_.clear();
    return taken;
}

}  // namespace check
