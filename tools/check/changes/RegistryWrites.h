// The registry's changes under HKEY_CURRENT_USER, for the door's own use:
// the checks change the registry through Changes.h, which journals first.
#pragma once

#include "restore/RestoreList.h"

#include <string>

bool WriteValue(const std::string& key, const check::RegistryValue& value);
bool DeleteValue(const std::string& key, const std::string& name);
bool ClearKey(const std::string& key);
bool DeleteKey(const std::string& key);
