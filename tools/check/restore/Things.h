// The things the checker may change, in one table: the set a journal must
// keep to, the words of the start-up text, and which profile values
// Windows loads into a new sign-in's live settings. Pure.
#pragma once

#include "restore/Saved.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

inline constexpr const char* SettingsKey = "Software\\Vantorell\\Dozwell";
inline constexpr const char* DesktopKey = "Control Panel\\Desktop";
// Read only: a policy the checks respect.
inline constexpr const char* DesktopPolicyKey = "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
inline constexpr const char* RunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// With "!", Windows deletes the value only once its command has run
// successfully, so that a put-back cut short at a sign-in asks again.
inline constexpr const char* PutBackEntry = "!dozwell-check";

enum class Target {
    SettingsKey,          // Dozwell's settings key, and the key above it where the checker made it
    ScreenSaverChosen,    // the profile's SCRNSAVE.EXE
    ScreenSaverIsSecure,  // the profile's lock on resume
    ScreenSaveActive,     // the profile's on/off setting
    LiveLock,
    LiveFlag,
    Cursor,
    Shell,
    PutBackEntry,  // the RunOnce entry, and its key where the checker made it
};

// The thing a saved state is of; none for one outside what the checker
// changes (a journal naming one is refused).
std::optional<Target> TargetOf(const Saved& saved);

// What a part of the run does to a thing, in the start-up text's words.
struct Planned {
    Target target;
    std::string how{};  // "Blank, for sleep-now"; empty: nothing to add
};

// The start-up text's lines for what the run will change: each thing the
// plan names, once, in the table's order, with each of its ways.
std::vector<std::string> WhatTheRunChanges(const std::vector<Planned>& planned);

// A profile value that Windows loads into the sign-in's live settings:
// the live step that gives this sign-in the value as put back; none for
// other values, and for one put back as none.
std::optional<Step> LiveStepOf(const SavedValue& value);

}  // namespace check
