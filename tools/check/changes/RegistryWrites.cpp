/*
 * Writes and deletes values and keys for the current user, opening the key anew in each call and
 * answering whether the wanted state was reached.
 */
#include "changes/RegistryWrites.h"

#include "win32/OpenKey.h"

bool WriteValue(const std::string& key, const check::RegistryValue& value) {
    OpenKey open;
    // Opens the key or creates it, parents included, so a value can go back under a key that was
    // deleted meanwhile.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &open.key, nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueExA(open.key, value.name.c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
}

bool DeleteValue(const std::string& key, const std::string& name) {
    OpenKey open;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &open.key) != ERROR_SUCCESS) return true;
    const LONG status = RegDeleteValueA(open.key, name.c_str());
    // A value already gone counts as deleted, so a step can be repeated.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool MakeKey(const std::string& key) {
    OpenKey created;
    // Succeeds for an existing key too, leaving its values untouched.
    return RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                           &created.key, nullptr) == ERROR_SUCCESS;
}

bool DeleteKey(const std::string& key) {
    const LONG status = RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
