// What the checker changes, as its journal keeps it: each thing's state
// before the run, and the checker's last change of it, whose steps tell
// every state a kill between two of them can leave. Pure: the checker's
// Win32 side carries the steps out and says what the registry holds now.
#pragma once

#include "restore/RegistryValue.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace check {

using ValueState = std::optional<RegistryValue>;             // none: no such value
using KeyState = std::optional<std::vector<RegistryValue>>;  // none: no such key

// One value under a key of HKEY_CURRENT_USER. The change is one step.
struct SavedValue {
    std::string key{};
    std::string name{};
    ValueState was{};   // before the run
    ValueState from{};  // the checker's last change: from this...
    ValueState to{};    // ...to this
    bool operator==(const SavedValue&) const = default;
};

// A whole key of HKEY_CURRENT_USER with its values. The change: the key
// made where there is none, then FROM's values deleted one by one in their
// order, then TO's written one by one in theirs; or, for a TO of none, the
// key deleted with its values.
struct SavedKey {
    std::string key{};
    KeyState was{};
    KeyState from{};
    KeyState to{};
    bool operator==(const SavedKey&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The rest belongs to the sign-in the checker ran in, and goes back there
// whatever the checker made it last: only its first state is journaled.
struct SavedFlag {  // the screen saver's live on/off setting
    bool was = false;
    bool to = false;
    bool operator==(const SavedFlag&) const = default;
};

struct SavedLock {  // the live setting that makes the screen saver lock the session
    bool was = false;
    bool to = false;
    bool operator==(const SavedLock&) const = default;
};

struct SavedCursor {
    Point was{};
    Point to{};
    bool operator==(const SavedCursor&) const = default;
};

struct SavedShell {  // Explorer, which the checker ended
    bool operator==(const SavedShell&) const = default;
};

using Saved = std::variant<SavedValue, SavedKey, SavedFlag, SavedLock, SavedCursor, SavedShell>;

// The steps of a change, each of which a kill may follow.
struct PutValue {
    std::string key{};
    RegistryValue value;
    bool operator==(const PutValue&) const = default;
};
struct DropValue {
    std::string key{};
    std::string name{};
    bool operator==(const DropValue&) const = default;
};
struct MakeKey {  // empty, where there is none
    std::string key{};
    bool operator==(const MakeKey&) const = default;
};
struct DropKey {  // with its values; only a key without keys inside
    std::string key{};
    bool operator==(const DropKey&) const = default;
};
// The live settings: for this sign-in alone, the profile left as it is.
struct PutFlag {
    bool on = false;
    bool operator==(const PutFlag&) const = default;
};
struct PutLock {
    bool on = false;
    bool operator==(const PutLock&) const = default;
};
struct PutCursor {
    Point to{};
    bool operator==(const PutCursor&) const = default;
};
struct StartShell {  // unless a taskbar is there already
    bool operator==(const StartShell&) const = default;
};

using Step = std::variant<PutValue, DropValue, MakeKey, DropKey, PutFlag, PutLock, PutCursor, StartShell>;

// What a step did, as read back: whether it took, and what was seen.
struct Seen {
    bool took = false;
    std::string saw{};
};

// What HKEY_CURRENT_USER holds now, as the put-back asks it.
struct Registry {
    std::function<ValueState(const std::string& key, const std::string& name)> value;
    std::function<std::optional<KeyContents>(const std::string& key)> key;
};

}  // namespace check
