#include "win32/RegistryRead.h"

#include "win32/OpenKey.h"

#include <windows.h>

std::optional<check::RegistryValue> ReadValue(const std::string& key, const std::string& name) {
    OpenKey open;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &open.key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(open.key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    check::RegistryValue value{name, type, std::vector<std::uint8_t>(size)};
    if (RegQueryValueExA(open.key, name.c_str(), nullptr, &type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

std::optional<std::vector<check::RegistryValue>> ReadKey(const std::string& key) {
    OpenKey open;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &open.key) != ERROR_SUCCESS) return std::nullopt;
    std::vector<check::RegistryValue> values;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        if (RegEnumValueA(open.key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        check::RegistryValue value{std::string(name, nameLength), type, std::vector<std::uint8_t>(size)};
        nameLength = sizeof name;
        if (RegEnumValueA(open.key, index, name, &nameLength, nullptr, &type, value.data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        value.data.resize(size);
        values.push_back(std::move(value));
    }
    return values;
}

std::optional<check::KeyContents> ReadKeyContents(const std::string& key) {
    auto values = ReadKey(key);
    if (!values) return std::nullopt;
    OpenKey open;
    DWORD subkeys = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &open.key) == ERROR_SUCCESS)
        RegQueryInfoKeyA(open.key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
    return check::KeyContents{.values = std::move(*values), .subkeys = subkeys != 0};
}

check::Registry RegistryNow() { return {.value = ReadValue, .key = ReadKeyContents}; }
