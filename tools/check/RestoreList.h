// What the checker changed for its checks, as it was before, and the steps
// that put it back. Pure: the checker's Win32 side carries the steps out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace check {

struct RegistryValue {
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const RegistryValue&) const = default;
};

// One value under a key of HKEY_CURRENT_USER; absent: it did not exist.
struct SavedValue {
    std::string key;
    std::string name;
    std::optional<RegistryValue> value;
    bool operator==(const SavedValue&) const = default;
};

// A whole key of HKEY_CURRENT_USER with its values; absent: no such key.
struct SavedKey {
    std::string key;
    std::optional<std::vector<RegistryValue>> values;
    bool operator==(const SavedKey&) const = default;
};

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
    std::string key;
    RegistryValue value;
    bool operator==(const WriteValue&) const = default;
};
struct DeleteValue {
    std::string key;
    std::string name;
    bool operator==(const DeleteValue&) const = default;
};
struct ClearKey {  // every value of the key deleted, the key kept
    std::string key;
    bool operator==(const ClearKey&) const = default;
};
struct DeleteKey {  // only a key without subkeys: what others put under it stays
    std::string key;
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

// The steps that put one thing back as SAVED has it.
std::vector<Step> StepsOf(const Saved& saved);

// The thing in the words of the checker's start-up lines.
std::string Describe(const Saved& saved);

class RestoreList {
public:
    // Keeps the first state of each thing: a later one is what the checker
    // itself made. Registry names compare without case, as Windows does.
    // Returns whether this was the first.
    bool Remember(const Saved& saved);
    // Forgets the thing remembered last (its change was not made after all).
    void ForgetLast() { saved_.pop_back(); }

    // What is remembered, in the order it was.
    const std::vector<Saved>& Items() const { return saved_; }

    // Everything remembered, last remembered first (the order to put it
    // back in), and an empty list after: the normal end and a Ctrl+C may
    // both ask.
    std::vector<Saved> Take();

    bool Empty() const { return saved_.empty(); }

private:
    std::vector<Saved> saved_;
};

}  // namespace check
