/*
 * Keeps the earlier states of things about to be changed and turns each into the steps that bring
 * it back. Remember compares things by an id built from their kind and, for the registry, their
 * folded names. Take hands the states out in reverse, and StepsOf then gives the steps for each.
 * Nothing here touches the system.
 */
#include "RestoreList.h"

#include <algorithm>
#include <cctype>

namespace check {

namespace {

std::string Folded(const std::string& text) {
    std::string folded = text;
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// Which thing a saved state is of: two states of one thing have equal ids.
std::string IdOf(const Saved& saved) {
    struct {
        // The newline keeps key and name apart, so "a" with "bc" differs from "ab" with "c". A
        // value and its whole key have different prefixes and are remembered separately.
        std::string operator()(const SavedValue& v) const { return "value:" + Folded(v.key) + "\n" + Folded(v.name); }
        std::string operator()(const SavedKey& k) const { return "key:" + Folded(k.key); }
        std::string operator()(const SavedFlag&) const { return "flag"; }
        std::string operator()(const SavedLock&) const { return "lock"; }
        std::string operator()(const SavedCursor&) const { return "cursor"; }
        std::string operator()(const SavedShell&) const { return "shell"; }
    } id;
    return std::visit(id, saved);
}

}  // namespace

std::vector<Step> StepsOf(const Saved& saved) {
    struct {
        std::vector<Step> operator()(const SavedValue& v) const {
            if (v.value) return {WriteValue{v.key, *v.value}};
            return {DeleteValue{v.key, v.name}};
        }
        std::vector<Step> operator()(const SavedKey& k) const {
            if (!k.values) return {DeleteKey{k.key}};
            // Clearing comes first so that values added since do not survive. A key saved with A
            // and B gives ClearKey, write A, write B; one saved empty gives ClearKey alone.
            std::vector<Step> steps = {ClearKey{k.key}};
            for (const auto& value : *k.values) steps.push_back(WriteValue{k.key, value});
            return steps;
        }
        std::vector<Step> operator()(const SavedFlag& f) const { return {SetFlag{f.on}}; }
        std::vector<Step> operator()(const SavedLock& l) const { return {SetLock{l.on}}; }
        std::vector<Step> operator()(const SavedCursor& c) const { return {SetCursor{c.x, c.y}}; }
        std::vector<Step> operator()(const SavedShell&) const { return {StartShell{}}; }
    } steps;
    // A new alternative in Saved does not compile until this visitor, and those in IdOf and
    // Describe, handle it.
    return std::visit(steps, saved);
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

bool RestoreList::Remember(const Saved& saved) {
    const std::string id = IdOf(saved);
    for (const auto& known : saved_)
        if (IdOf(known) == id) return false;
    // Added at the end, which is what lets ForgetLast undo exactly this call, and only after a
    // return of true.
    saved_.push_back(saved);
    return true;
}

std::vector<Saved> RestoreList::Take() {
    // Saved states can overlap, which makes the order matter. Say a value of 1 is saved and
    // changed to 2, and then its whole key is saved with the 2. In reverse, the key writes 2 and
    // the value then writes 1; the other way round, 2 would remain.
    std::vector<Saved> taken(saved_.rbegin(), saved_.rend());
    saved_.clear();
    return taken;
}

}  // namespace check
