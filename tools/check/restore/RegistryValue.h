// A registry value and a key's contents as the checker reads, journals and
// compares them, and as it shows them to a user. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

inline constexpr std::uint32_t RegNone = 0;
inline constexpr std::uint32_t RegSz = 1;
inline constexpr std::uint32_t RegExpandSz = 2;
inline constexpr std::uint32_t RegDword = 4;

struct RegistryValue {
    std::string name{};
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data{};
    bool operator==(const RegistryValue&) const = default;
};

// What a key holds now.
struct KeyContents {
    std::vector<RegistryValue> values{};
    bool subkeys = false;
};

// Registry names compare without case, as Windows compares them.
std::string Folded(const std::string& name);

// The same value: type and data alike, names compared without case; two
// absent values are the same.
bool SameValue(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b);
// The same values in any order.
bool SameValues(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b);

// A value as a user reads it, with its type: "\"C:\\a.scr\" (REG_SZ)",
// "300 (REG_DWORD)", "02 00 00 00 (REG_NONE)"; "none" for a value that is
// not there.
std::string Shown(const std::optional<RegistryValue>& value);

// A number as Windows stores one under Control Panel and in policies, as
// REG_DWORD or as text (REG_SZ); nullopt for none or for anything else.
std::optional<std::int64_t> StoredNumber(const std::optional<RegistryValue>& value);

// A REG_SZ value, its terminating NUL included as Windows stores it.
RegistryValue TextValue(const std::string& name, const std::string& text);
// The text of a string value; empty for none.
std::string TextOf(const std::optional<RegistryValue>& value);

}  // namespace check
