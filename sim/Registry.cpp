// The current user's branch of the registry: keys by path, values by name,
// both matched without regard to case and kept in the spelling that created
// them.
//
// The log writes each call with its arguments in order, leaving out the
// out-only ones (the key handle received, the disposition, the type):
//   RegCreateKeyExA(HKEY_CURRENT_USER, "Software\Vantorell\Dozwell", 0, NULL, 0, 0x20006, NULL)
//   RegOpenKeyExA(HKEY_CURRENT_USER, "Software\Vantorell\Dozwell", 0, 0x20019)
//   RegSetValueExA(key 1, "Now", 0, REG_NONE, [FF FF FF FF], 4)
//   RegQueryValueExA(key 1, "Now", NULL, buffer, 4)
//   RegCloseKey(key 1)
// A key handle is "key n", n counting the keys opened since the reset, or its
// value in hex when the registry never gave it out. RegSetValueExA shows the
// bytes it is given (or NULL); RegQueryValueExA shows whether a data buffer
// was passed ("buffer" or NULL), since that changes what the call does, and
// the size as passed in (or NULL).
#include "Internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Sim {
namespace {

constexpr LSTATUS InvalidParameter = 87;
constexpr LSTATUS BadPathname = 161;
constexpr DWORD CreatedNewKey = 1;
constexpr DWORD OpenedExistingKey = 2;
constexpr REGSAM QueryValueAccess = 0x0001;
constexpr REGSAM SetValueAccess = 0x0002;

// Handles are the base plus the count of keys opened so far, so a closed
// handle is never given out again and stays invalid.
constexpr std::uintptr_t KeyHandleBase = 0x4B000000;

struct NamedValue {
    std::string name;
    RegValue value;
};

struct Key {
    std::vector<std::string> path;   // below HKEY_CURRENT_USER; empty for the root itself
    std::vector<NamedValue> values;  // in creation order
};

struct OpenKey {
    std::size_t key;  // index into Keys, which never shrinks between resets
    REGSAM access;
    bool open;
};

struct PlannedFailure {
    std::string function;
    int callsLeft;
    LSTATUS error;
};

std::vector<Key> Keys;
std::vector<OpenKey> Handles;
std::vector<PlannedFailure> Failures;

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool SamePath(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameName);
}

// Splits on backslashes; false for an empty part (a leading, doubled or
// trailing backslash), which names no key.
bool SplitPath(LPCSTR text, std::vector<std::string>& parts) {
    if (text == nullptr || *text == '\0') return true;
    std::string part;
    for (const char* c = text;; ++c) {
        if (*c == '\\' || *c == '\0') {
            if (part.empty()) return false;
            parts.push_back(part);
            part.clear();
            if (*c == '\0') return true;
        } else {
            part += *c;
        }
    }
}

Key* FindKey(const std::vector<std::string>& path) {
    for (Key& key : Keys)
        if (SamePath(key.path, path)) return &key;
    return nullptr;
}

// Creates the key and every missing key above it; true when it was new.
bool MakeKey(const std::vector<std::string>& path, std::size_t& index) {
    bool created = false;
    std::vector<std::string> prefix;
    for (const std::string& part : path) {
        prefix.push_back(part);
        if (FindKey(prefix) == nullptr) {
            Keys.push_back({prefix, {}});
            created = true;
        }
    }
    index = static_cast<std::size_t>(FindKey(path) - Keys.data());
    return created;
}

NamedValue* FindValue(Key& key, const std::string& name) {
    for (NamedValue& value : key.values)
        if (SameName(value.name, name)) return &value;
    return nullptr;
}

OpenKey* FindHandle(HKEY handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value <= KeyHandleBase || value > KeyHandleBase + Handles.size()) return nullptr;
    OpenKey& open = Handles[value - KeyHandleBase - 1];
    return open.open ? &open : nullptr;
}

HKEY NewHandle(std::size_t key, REGSAM access) {
    Handles.push_back({key, access, true});
    return reinterpret_cast<HKEY>(KeyHandleBase + Handles.size());
}

// The key a call starts from: the root, or a key it opened before.
bool BaseKey(HKEY handle, std::vector<std::string>& path) {
    if (handle == HKEY_CURRENT_USER) return true;
    const OpenKey* open = FindHandle(handle);
    if (open == nullptr) return false;
    path = Keys[open->key].path;
    return true;
}

// Counts this call against every planned failure of its function.
bool PlannedError(const char* function, LSTATUS& error) {
    bool fails = false;
    for (auto failure = Failures.begin(); failure != Failures.end();) {
        if (failure->function == function && --failure->callsLeft == 0) {
            if (!fails) error = failure->error;
            fails = true;
            failure = Failures.erase(failure);
        } else {
            ++failure;
        }
    }
    return fails;
}

std::string KeyLabel(HKEY handle) {
    if (handle == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (handle == nullptr) return "NULL";
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value > KeyHandleBase && value <= KeyHandleBase + Handles.size())
        return "key " + std::to_string(value - KeyHandleBase);
    return Internal::Hex(value);
}

std::string TypeLabel(DWORD type) {
    switch (type) {
        case REG_NONE: return "REG_NONE";
        case REG_SZ: return "REG_SZ";
        case REG_BINARY: return "REG_BINARY";
        case REG_DWORD: return "REG_DWORD";
        default: return std::to_string(type);
    }
}

std::string BytesLabel(const BYTE* data, DWORD size) {
    if (data == nullptr) return "NULL";
    std::string text = "[";
    for (DWORD i = 0; i < size; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", data[i]);
        if (i) text += ' ';
        text += byte;
    }
    return text + "]";
}

std::vector<std::string> TestPath(const std::string& path) {
    std::vector<std::string> parts;
    if (!SplitPath(path.c_str(), parts)) {
        std::fprintf(stderr, "Sim: registry path \"%s\" has an empty part\n", path.c_str());
        std::abort();
    }
    return parts;
}

}  // namespace

bool KeyExists(const std::string& path) { return FindKey(TestPath(path)) != nullptr; }

void SeedValue(const std::string& path, const std::string& name, DWORD type, std::vector<BYTE> data) {
    std::size_t index;
    MakeKey(TestPath(path), index);
    Key& key = Keys[index];
    if (NamedValue* value = FindValue(key, name))
        value->value = {type, std::move(data)};
    else
        key.values.push_back({name, {type, std::move(data)}});
}

std::optional<RegValue> ReadValue(const std::string& path, const std::string& name) {
    Key* key = FindKey(TestPath(path));
    if (key == nullptr) return std::nullopt;
    const NamedValue* value = FindValue(*key, name);
    if (value == nullptr) return std::nullopt;
    return value->value;
}

std::vector<std::string> ValueNames(const std::string& path) {
    std::vector<std::string> names;
    if (Key* key = FindKey(TestPath(path)))
        for (const NamedValue& value : key->values) names.push_back(value.name);
    return names;
}

void FailRegistryCall(const std::string& function, int nth, LSTATUS error) {
    static const char* const known[] = {"RegCreateKeyExA", "RegOpenKeyExA", "RegSetValueExA", "RegQueryValueExA",
                                        "RegCloseKey"};
    if (std::find(std::begin(known), std::end(known), function) == std::end(known) || nth < 1) {
        std::fprintf(stderr, "Sim: cannot fail call %d of \"%s\"\n", nth, function.c_str());
        std::abort();
    }
    Failures.push_back({function, nth, error});
}

int PendingRegistryFailures() { return static_cast<int>(Failures.size()); }

int OpenKeyHandles() {
    return static_cast<int>(std::count_if(Handles.begin(), Handles.end(), [](const OpenKey& key) { return key.open; }));
}

namespace Internal {

void ResetRegistry() {
    Keys.clear();
    Keys.push_back({{}, {}});
    Handles.clear();
    Failures.clear();
}

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                               LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    SIM_LOG("RegCreateKeyExA(" + Sim::KeyLabel(key) + ", " + Quoted(subKey) + ", " + std::to_string(reserved) + ", " +
            Quoted(keyClass) + ", " + std::to_string(options) + ", " + Hex(access) + ", " +
            (security ? "security" : "NULL") + ")");
    LSTATUS error;
    if (Sim::PlannedError("RegCreateKeyExA", error)) return error;
    std::vector<std::string> path;
    if (!Sim::BaseKey(key, path)) return ERROR_INVALID_HANDLE;
    if (result == nullptr) return Sim::InvalidParameter;
    if (!Sim::SplitPath(subKey, path)) return Sim::BadPathname;
    std::size_t index;
    const bool created = Sim::MakeKey(path, index);
    *result = Sim::NewHandle(index, access);
    if (disposition) *disposition = created ? Sim::CreatedNewKey : Sim::OpenedExistingKey;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    SIM_LOG("RegOpenKeyExA(" + Sim::KeyLabel(key) + ", " + Quoted(subKey) + ", " + std::to_string(options) + ", " +
            Hex(access) + ")");
    LSTATUS error;
    if (Sim::PlannedError("RegOpenKeyExA", error)) return error;
    std::vector<std::string> path;
    if (!Sim::BaseKey(key, path)) return ERROR_INVALID_HANDLE;
    if (result == nullptr) return Sim::InvalidParameter;
    if (!Sim::SplitPath(subKey, path)) return Sim::BadPathname;
    const Sim::Key* found = Sim::FindKey(path);
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    *result = Sim::NewHandle(static_cast<std::size_t>(found - Sim::Keys.data()), access);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    SIM_LOG("RegSetValueExA(" + Sim::KeyLabel(key) + ", " + Quoted(valueName) + ", " + std::to_string(reserved) + ", " +
            Sim::TypeLabel(type) + ", " + Sim::BytesLabel(data, size) + ", " + std::to_string(size) + ")");
    LSTATUS error;
    if (Sim::PlannedError("RegSetValueExA", error)) return error;
    std::size_t index = 0;
    if (key != HKEY_CURRENT_USER) {
        const Sim::OpenKey* open = Sim::FindHandle(key);
        if (open == nullptr) return ERROR_INVALID_HANDLE;
        if ((open->access & Sim::SetValueAccess) == 0) return ERROR_ACCESS_DENIED;
        index = open->key;
    }
    if (data == nullptr && size != 0) return Sim::InvalidParameter;
    Sim::RegValue stored = {type, data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>()};
    Sim::Key& target = Sim::Keys[index];
    const std::string name = valueName ? valueName : "";
    if (Sim::NamedValue* value = Sim::FindValue(target, name))
        value->value = std::move(stored);
    else
        target.values.push_back({name, std::move(stored)});
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    SIM_LOG("RegQueryValueExA(" + Sim::KeyLabel(key) + ", " + Quoted(valueName) + ", " +
            (reserved ? "pointer" : "NULL") + ", " + (data ? "buffer" : "NULL") + ", " +
            (size ? std::to_string(*size) : "NULL") + ")");
    LSTATUS error;
    if (Sim::PlannedError("RegQueryValueExA", error)) return error;
    std::size_t index = 0;
    if (key != HKEY_CURRENT_USER) {
        const Sim::OpenKey* open = Sim::FindHandle(key);
        if (open == nullptr) return ERROR_INVALID_HANDLE;
        if ((open->access & Sim::QueryValueAccess) == 0) return ERROR_ACCESS_DENIED;
        index = open->key;
    }
    if (reserved != nullptr || (data != nullptr && size == nullptr)) return Sim::InvalidParameter;
    const Sim::NamedValue* found = Sim::FindValue(Sim::Keys[index], valueName ? valueName : "");
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    const std::vector<BYTE>& stored = found->value.data;
    const auto length = static_cast<DWORD>(stored.size());
    if (type) *type = found->value.type;
    if (size == nullptr) return ERROR_SUCCESS;
    if (data != nullptr && length > *size) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && length != 0) std::memcpy(data, stored.data(), length);
    *size = length;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
    SIM_LOG("RegCloseKey(" + Sim::KeyLabel(key) + ")");
    LSTATUS error;
    if (Sim::PlannedError("RegCloseKey", error)) return error;
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    Sim::OpenKey* open = Sim::FindHandle(key);
    if (open == nullptr) return ERROR_INVALID_HANDLE;
    open->open = false;
    return ERROR_SUCCESS;
}
