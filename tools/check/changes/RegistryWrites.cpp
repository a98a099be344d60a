#include "changes/RegistryWrites.h"

#include "win32/OpenKey.h"
#include "win32/RegistryRead.h"

bool WriteValue(const std::string& key, const check::RegistryValue& value) {
    OpenKey open;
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
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool ClearKey(const std::string& key) {
    const auto values = ReadKey(key);
    if (!values) {
        // Put back as it was: there, and empty.
        OpenKey created;
        return RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                               nullptr, &created.key, nullptr) == ERROR_SUCCESS;
    }
    bool cleared = true;
    for (const auto& value : *values) cleared = DeleteValue(key, value.name) && cleared;
    return cleared;
}

bool DeleteKey(const std::string& key) {
    const LONG status = RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
