// What the checker changed for its checks: how each thing was before, what
// the checker made it, and the steps that put it back, only where it still
// holds what the checker made it. Pure: the checker's Win32 side carries the
// steps out and says what the registry holds now.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace check {

struct RegistryValue {
    std::string name{};
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data{};
    bool operator==(const RegistryValue&) const = default;
};

// One value under a key of HKEY_CURRENT_USER; absent: it did not exist, or
// the checker deleted it.
struct SavedValue {
    std::string key{};
    std::string name{};
    std::optional<RegistryValue> value{};  // as it was
    std::optional<RegistryValue> wrote{};  // as the checker last made it
    bool operator==(const SavedValue&) const = default;
};

// A whole key of HKEY_CURRENT_USER with its values. The checker replaces a
// key's values, so the key is there after it.
struct SavedKey {
    std::string key{};
    std::optional<std::vector<RegistryValue>> values{};  // as it was; absent: no such key
    std::vector<RegistryValue> wrote{};                  // the values the checker last gave it
    bool operator==(const SavedKey&) const = default;
};

// The rest belongs to the sign-in the checker ran in: Windows sets each
// afresh at the next one.
struct SavedFlag {  // the screen-saver flag
    bool on = false;
    bool operator==(const SavedFlag&) const = default;
};

struct SavedLock {  // the live setting that makes the screen saver lock the session
    bool on = false;
    bool operator==(const SavedLock&) const = default;
};

struct SavedCursor {
    int x = 0;
    int y = 0;
    bool operator==(const SavedCursor&) const = default;
};

struct SavedShell {  // Explorer, which the checker ended
    bool operator==(const SavedShell&) const = default;
};

using Saved = std::variant<SavedValue, SavedKey, SavedFlag, SavedLock, SavedCursor, SavedShell>;

struct WriteValue {
    std::string key{};
    RegistryValue value;
    bool operator==(const WriteValue&) const = default;
};
struct DeleteValue {
    std::string key{};
    std::string name{};
    bool operator==(const DeleteValue&) const = default;
};
struct ClearKey {  // every value of the key deleted, the key kept
    std::string key{};
    bool operator==(const ClearKey&) const = default;
};
struct DeleteKey {  // only a key without subkeys: what others put under it stays
    std::string key{};
    bool operator==(const DeleteKey&) const = default;
};
struct SetFlag {
    bool on = false;
    bool operator==(const SetFlag&) const = default;
};
struct SetLock {
    bool on = false;
    bool operator==(const SetLock&) const = default;
};
struct SetCursor {
    int x = 0;
    int y = 0;
    bool operator==(const SetCursor&) const = default;
};
struct StartShell {  // unless a taskbar is there already
    bool operator==(const StartShell&) const = default;
};

using Step = std::variant<WriteValue, DeleteValue, ClearKey, DeleteKey, SetFlag, SetLock, SetCursor, StartShell>;

// What a key holds now.
struct KeyContents {
    std::vector<RegistryValue> values{};
    bool subkeys = false;
};

// What HKEY_CURRENT_USER holds now, as the put-back asks it.
struct Registry {
    std::function<std::optional<RegistryValue>(const std::string& key, const std::string& name)> value;
    std::function<std::optional<KeyContents>(const std::string& key)> key;
};

// How one thing goes back: the steps, none when it is as it was already; or
// left as it is, and why.
struct Plan {
    std::vector<Step> steps{};
    std::string leftAlone{};
};

// A value or key goes back only while it holds what the checker made it,
// and a key the checker made goes only while it holds nothing else: what
// was changed since the run is the user's. The rest goes back only in the
// sign-in the checker ran in (SAMESIGNIN).
Plan PlanPutBack(const Saved& saved, const Registry& now, bool sameSignIn);

// The thing in the words of the checker's start-up lines, with what a
// put-back makes it.
std::string Describe(const Saved& saved);
// The thing alone: "HKEY_CURRENT_USER\\...", "the mouse pointer".
std::string Named(const Saved& saved);

// The same value: type and data alike, names compared without case.
bool SameValue(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b);

// A value as a user reads it: "the text", a number, or its type and size;
// "none" for a value that is not there.
std::string Shown(const std::optional<RegistryValue>& value);

class RestoreList {
public:
    // Keeps the first state of each thing: a later one is what the checker
    // itself made, and only what it wrote is taken from it. Registry names
    // compare without case, as Windows does. Returns whether anything that
    // is remembered changed.
    bool Remember(const Saved& saved);

    // What is remembered, in the order it was.
    const std::vector<Saved>& Items() const { return saved_; }

    // Everything remembered, last remembered first (the order to put it
    // back in), and an empty list after: the normal end and a Ctrl+C may
    // both ask.
    std::vector<Saved> Take();

    bool Empty() const { return saved_.empty(); }

private:
    std::vector<Saved> saved_{};
};

}  // namespace check
