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
};

// A whole key of HKEY_CURRENT_USER with its values; absent: no such key.
struct SavedKey {
    std::string key;
    std::optional<std::vector<RegistryValue>> values;
};

struct SavedFlag {  // the screen-saver flag
    bool on = false;
};

struct SavedCursor {
    int x = 0;
    int y = 0;
};

using Saved = std::variant<SavedValue, SavedKey, SavedFlag, SavedCursor>;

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
struct DeleteKey {
    std::string key;
    bool operator==(const DeleteKey&) const = default;
};
struct SetFlag {
    bool on = false;
    bool operator==(const SetFlag&) const = default;
};
struct SetCursor {
    int x = 0;
    int y = 0;
    bool operator==(const SetCursor&) const = default;
};

using Step = std::variant<WriteValue, DeleteValue, ClearKey, DeleteKey, SetFlag, SetCursor>;

class RestoreList {
public:
    // Keeps the first state of each thing: a later one is what the checker
    // itself made. Registry names compare without case, as Windows does.
    // Returns whether this was the first.
    bool Remember(const Saved& saved);

    // The steps that put everything back, last remembered first, and an
    // empty list after: the normal end and a Ctrl+C may both ask.
    std::vector<Step> TakeSteps();

    bool Empty() const { return saved_.empty(); }

private:
    std::vector<Saved> saved_;
};

}  // namespace check
