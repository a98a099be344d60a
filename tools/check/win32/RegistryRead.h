// Values and keys under HKEY_CURRENT_USER as they are now, in the restore
// list's terms. Reading only: every write is the door's (changes/).
#pragma once

#include "restore/RegistryValue.h"
#include "restore/Saved.h"

#include <optional>
#include <string>
#include <vector>

std::optional<check::RegistryValue> ReadValue(const std::string& key, const std::string& name);
// Every value of the key, in the registry's order; absent without the key.
std::optional<std::vector<check::RegistryValue>> ReadKey(const std::string& key);

// Its values and whether it has keys inside it; absent without the key.
std::optional<check::KeyContents> ReadKeyContents(const std::string& key);

// The two readers above, as the restore list reads the registry.
check::Registry RegistryNow();
