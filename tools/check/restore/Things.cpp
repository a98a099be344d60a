/*
 * Maps each saved state to the one Target it belongs to, and turns a run's plan into the lines of
 * the start-up text. Two constant tables carry the data: Registered is searched by key and value
 * name, and Words sets both the wording and the order of the lines. LiveStepOf uses neither; it
 * picks out the two desktop values that have a live counterpart. The functions keep no state
 * between calls.
 */
#include "restore/Things.h"

#include <algorithm>

namespace check {

namespace {

// Every registry value and key the checker may change: a value where NAME
// is given, else the key.
const struct {
    Target target;
    const char* key;
    const char* name;
} Registered[] = {
    {Target::SettingsKey, SettingsKey, nullptr},
    {Target::SettingsKey, "Software\\Vantorell", nullptr},  // the key above it, made for it
    {Target::ScreenSaverChosen, DesktopKey, "SCRNSAVE.EXE"},
    {Target::ScreenSaverIsSecure, DesktopKey, "ScreenSaverIsSecure"},
    {Target::ScreenSaveActive, DesktopKey, "ScreenSaveActive"},
    {Target::PutBackEntry, RunOnceKey, PutBackEntry},
    {Target::PutBackEntry, RunOnceKey, nullptr},
};

// In the start-up text's order.
const struct {
    // A new Target needs a row here as well, or WhatTheRunChanges gives no line for it.
    Target target;
    const char* words;
} Words[] = {
    {Target::SettingsKey,
     "Dozwell's settings key, HKEY_CURRENT_USER\\Software\\Vantorell\\Dozwell (with the key above it, removed again "
     "if the checker made it)"},
    {Target::ScreenSaverChosen, "the screen saver chosen, HKEY_CURRENT_USER\\Control Panel\\Desktop SCRNSAVE.EXE"},
    {Target::ScreenSaverIsSecure,
     "whether the screen saver locks the session, HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaverIsSecure"},
    {Target::ScreenSaveActive,
     "whether the screen saver may start, HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaveActive"},
    {Target::LiveLock,
     "the screen saver's lock on resume for this sign-in (SPI_SETSCREENSAVESECURE; the profile keeps yours)"},
    {Target::LiveFlag, "the screen saver's on/off setting for this sign-in (SPI_SETSCREENSAVEACTIVE)"},
    {Target::Cursor, "the mouse pointer's position"},
    {Target::Shell, "Explorer, which it ends, and starts again if Windows does not"},
    {Target::PutBackEntry,
     "a RunOnce entry, HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce !dozwell-check (with "
     "its key, removed again if the checker made it), which puts all this back at the next sign-in should the run "
     "end early"},
};

// A null NAME matches rows without a name only, so a key and a value in it are never mixed up.
// RunOnceKey with no name gives PutBackEntry, while DesktopKey with no name gives none, as the
// table has only values of that key.
std::optional<Target> RegisteredTarget(const std::string& key, const char* name) {
    for (const auto& row : Registered) {
        if (Folded(row.key) != Folded(key) || (row.name == nullptr) != (name == nullptr)) continue;
        if (name == nullptr || Folded(row.name) == Folded(name)) return row.target;
    }
    return std::nullopt;
}

}  // namespace

// Shell is what is left once the other kinds have been ruled out. A new kind of Saved would be
// taken for Shell until it has a test of its own above.
std::optional<Target> TargetOf(const Saved& saved) {
    if (const auto* value = std::get_if<SavedValue>(&saved)) return RegisteredTarget(value->key, value->name.c_str());
    if (const auto* key = std::get_if<SavedKey>(&saved)) return RegisteredTarget(key->key, nullptr);
    if (std::holds_alternative<SavedFlag>(saved)) return Target::LiveFlag;
    if (std::holds_alternative<SavedLock>(saved)) return Target::LiveLock;
    if (std::holds_alternative<SavedCursor>(saved)) return Target::Cursor;
    return Target::Shell;
}

std::vector<std::string> WhatTheRunChanges(const std::vector<Planned>& planned) {
    std::vector<std::string> lines;
    for (const auto& row : Words) {
        bool named = false;
        std::vector<std::string> hows;
        for (const auto& plan : planned) {
            if (plan.target != row.target) continue;
            // Kept apart from hows, because a plan with an empty how must still give its line.
            // LiveFlag with "a", "b" and "a" again gives one line ending in ": a; b".
            named = true;
            if (!plan.how.empty() && std::find(hows.begin(), hows.end(), plan.how) == hows.end())
                hows.push_back(plan.how);
        }
        if (!named) continue;
        std::string line = row.words;
        for (std::size_t i = 0; i < hows.size(); ++i) line += (i == 0 ? ": " : "; ") + hows[i];
        lines.push_back(line);
    }
    return lines;
}

std::optional<Step> LiveStepOf(const SavedValue& value) {
    if (Folded(value.key) != Folded(DesktopKey) || !value.was) return std::nullopt;
    const auto number = StoredNumber(value.was);
    if (!number) return std::nullopt;
    if (Folded(value.name) == Folded("ScreenSaveActive")) return PutFlag{*number != 0};
    // Only exactly 1 locks, while for ScreenSaveActive any number but 0 means on: a stored 2 gives
    // PutFlag{true} there but PutLock{false} here.
    if (Folded(value.name) == Folded("ScreenSaverIsSecure")) return PutLock{*number == 1};
    return std::nullopt;
}

}  // namespace check
