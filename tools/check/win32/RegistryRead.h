// Values and keys under HKEY_CURRENT_USER as they are now, in the restore
// list's terms. Reading only: every write is the door's (changes/).
#pragma once

#include "restore/RestoreList.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* SettingsKey = "Software\\Vantorell\\Dozwell";
inline constexpr const char* DesktopKey = "Control Panel\\Desktop";
inline constexpr const char* DesktopPolicyKey = "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
inline constexpr const char* RunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

std::optional<check::RegistryValue> ReadValue(const std::string& key, const std::string& name);
// Every value of the key, in the registry's order; absent without the key.
std::optional<std::vector<check::RegistryValue>> ReadKey(const std::string& key);

// Its values and whether it has keys inside it; absent without the key.
std::optional<check::KeyContents> ReadKeyContents(const std::string& key);

// A REG_SZ value, its terminating NUL included as Windows stores it.
check::RegistryValue TextValue(const std::string& name, const std::string& text);
// The text of a string value; empty for none.
std::string TextOf(const std::optional<check::RegistryValue>& value);
