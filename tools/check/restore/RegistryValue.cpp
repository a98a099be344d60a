#include "restore/RegistryValue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace check {

namespace {

std::string TypeName(std::uint32_t type) {
    switch (type) {
        case RegNone: return "REG_NONE";
        case RegSz: return "REG_SZ";
        case RegExpandSz: return "REG_EXPAND_SZ";
        case 3: return "REG_BINARY";
        case RegDword: return "REG_DWORD";
        case 7: return "REG_MULTI_SZ";
        case 11: return "REG_QWORD";
        default: return "type " + std::to_string(type);
    }
}

}  // namespace

std::string Folded(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

bool SameValue(const std::optional<RegistryValue>& a, const std::optional<RegistryValue>& b) {
    if (!a || !b) return !a && !b;
    return Folded(a->name) == Folded(b->name) && a->type == b->type && a->data == b->data;
}

bool SameValues(const std::vector<RegistryValue>& a, const std::vector<RegistryValue>& b) {
    const auto holds = [](const std::vector<RegistryValue>& values, const RegistryValue& value) {
        return std::any_of(values.begin(), values.end(), [&](const RegistryValue& v) { return SameValue(v, value); });
    };
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const RegistryValue& v) { return holds(b, v); });
}

std::string Shown(const std::optional<RegistryValue>& value) {
    if (!value) return "none";
    const std::string type = " (" + TypeName(value->type) + ")";
    if (value->type == RegSz || value->type == RegExpandSz) return "\"" + TextOf(value) + "\"" + type;
    if (value->type == RegDword)
        if (const auto number = StoredNumber(value)) return std::to_string(*number) + type;
    if (value->data.empty()) return "no data" + type;
    if (value->data.size() > 16) return std::to_string(value->data.size()) + " bytes" + type;
    std::string bytes;
    for (const std::uint8_t b : value->data) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", b);
        bytes += (bytes.empty() ? "" : " ") + std::string(hex);
    }
    return bytes + type;
}

std::optional<std::int64_t> StoredNumber(const std::optional<RegistryValue>& value) {
    if (!value) return std::nullopt;
    if (value->type == RegDword) {
        if (value->data.size() != 4) return std::nullopt;
        return static_cast<std::int64_t>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 |
                                         static_cast<std::uint32_t>(value->data[3]) << 24);
    }
    if (value->type != RegSz && value->type != RegExpandSz) return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && text[first] == ' ') ++first;
    text = text.substr(first);
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

RegistryValue TextValue(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return {name, RegSz, data};
}

std::string TextOf(const std::optional<RegistryValue>& value) {
    if (!value || (value->type != RegSz && value->type != RegExpandSz)) return {};
    std::string text(value->data.begin(), value->data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace check
