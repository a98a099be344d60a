// The registry's changes under HKEY_CURRENT_USER, for the door's own
// steps: the checks change the registry through Changes.h, which journals
// first.
#pragma once

#include "restore/RegistryValue.h"

#include <string>

bool WriteValue(const std::string& key, const check::RegistryValue& value);
// True too where there is no such value, or no such key.
bool DeleteValue(const std::string& key, const std::string& name);
bool MakeKey(const std::string& key);
// Only a key without keys inside it goes, with its values: what others put
// under it stays. True too where there is no such key.
bool DeleteKey(const std::string& key);
