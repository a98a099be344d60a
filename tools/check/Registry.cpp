/*
 * Reads, writes and deletes values and keys under HKEY_CURRENT_USER, passing data as raw bytes
 * with its type, so that a value can be put back whatever its type. No key stays open between
 * calls. ReadKeyContents and ClearKey build on ReadKey, and TextValue and TextOf convert between
 * strings and the stored bytes.
 */
#include "Registry.h"

#include <windows.h>

namespace {

// Closes the key whatever path leaves the function.
struct OpenKey {
    // Null until an open succeeds, so a failed open leaves nothing to close.
    HKEY key = nullptr;
    ~OpenKey() {
        if (key != nullptr) RegCloseKey(key);
    }
};

}  // namespace

std::optional<check::RegistryValue> ReadValue(const std::string& key, const std::string& name) {
    OpenKey open;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &open.key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // Asked without a buffer, the call gives only the type and size; the second one fetches the
    // data.
    if (RegQueryValueExA(open.key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    check::RegistryValue value{name, type, std::vector<std::uint8_t>(size)};
    if (RegQueryValueExA(open.key, name.c_str(), nullptr, &type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may have shrunk between the two calls; SIZE now holds what was really read.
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
        // The first call replaced the buffer size with the name's length, without its null: for
        // "Path" it left 4, too short for the 5 characters the second call writes.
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
    // A value that was already gone is the state asked for.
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
    // DeleteValue stands left of && so that one failure does not keep the rest from being tried.
    // The names were all read beforehand, so deleting cannot shift an enumeration.
    for (const auto& value : *values) cleared = DeleteValue(key, value.name) && cleared;
    return cleared;
}

bool DeleteKey(const std::string& key) {
    // RegDeleteKey refuses a key that has subkeys; DeleteKey then returns false and the key stays.
    const LONG status = RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

check::RegistryValue TextValue(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    // REG_SZ data counts its null: "1" is stored as the two bytes 31 00.
    data.push_back(0);
    return {name, REG_SZ, data};
}

std::string TextOf(const std::optional<check::RegistryValue>& value) {
    // A missing value, another type and an empty text all come back as an empty string.
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return {};
    std::string text(value->data.begin(), value->data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}
