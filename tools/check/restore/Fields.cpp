/*
 * Spells states as lines of tab-separated fields and reads them back. JournalLines cuts a text
 * into lines and hands out the next one's fields when its word and field count fit; the state
 * readers call it in the order in which the writers put their lines. A field that does not parse
 * in full makes its reader return none, not a guessed value.
 */
#include "restore/Fields.h"

#include <charconv>

namespace check {

namespace {

constexpr char Hex[] = "0123456789abcdef";

// Takes lower-case digits alone, the ones in Hex; "0A" is refused.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes 10 and 255 give "x0aff", and no data at all gives "x".
std::string HexOf(const std::vector<std::uint8_t>& data) {
    std::string out = "x";  // never an empty field
    for (const std::uint8_t b : data) {
        out += Hex[b >> 4];
        out += Hex[b & 15];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> DataOf(std::string_view text) {
    // One x and two digits a byte make the length odd: "x0aff" has 5. The test also keeps text[i +
    // 1] below inside the text.
    if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) return std::nullopt;
    std::vector<std::uint8_t> data;
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        data.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return data;
}

std::optional<std::uint32_t> TypeOf(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so end must be the end of the
    // text: "12a" is refused. A number past 32 bits comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        // Without a tab this takes the whole rest, so an empty line still gives one empty field,
        // and Take and Peek may read the first field untested.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::string Escaped(const std::string& text) {
    std::string out;
    // As unsigned char, bytes from 0x80 up pass unchanged; as a signed char they would be negative
    // and count as below 0x20. The % is escaped as well, so that one in the output starts an
    // escape. A tab becomes "%09".
    for (const unsigned char c : text) {
        if (c < 0x20 || c == '%' || c == 0x7f) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" the % is at 1 and the size is 3, so 1 + 2 >= 3
        // refuses it.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Unlike TypeOf it takes a minus sign, which the cursor's coordinates may need.
std::optional<int> IntegerOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The lines are views into the caller's text, which must outlive this object and the fields taken
// from it. A line break at the very end adds no empty line.
JournalLines::JournalLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines_.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::optional<std::vector<std::string_view>> JournalLines::Take(std::string_view word, std::size_t count) {
    if (AtEnd()) return std::nullopt;
    auto fields = Split(lines_[next_]);
    if (fields[0] != word || fields.size() != count) return std::nullopt;
    ++next_;
    return fields;
}

std::string_view JournalLines::Peek() const { return AtEnd() ? std::string_view() : Split(lines_[next_])[0]; }

std::string ValueStateLine(const char* word, const ValueState& state) {
    if (!state) return std::string(word) + "\tnone\n";
    return std::string(word) + "\t" + std::to_string(state->type) + "\t" + HexOf(state->data) + "\n";
}

std::optional<ValueState> TakeValueState(JournalLines& lines, const char* word, const std::string& name) {
    // The field count tells the two spellings apart. A line of three fields fails this Take, which
    // leaves it in place for the next one.
    if (const auto none = lines.Take(word, 2)) {
        if ((*none)[1] != "none") return std::nullopt;
        return ValueState();
    }
    const auto fields = lines.Take(word, 3);
    if (!fields) return std::nullopt;
    const auto type = TypeOf((*fields)[1]);
    const auto data = DataOf((*fields)[2]);
    if (!type || !data) return std::nullopt;
    return ValueState(RegistryValue{name, *type, *data});
}

// Each value's line starts with a tab, so its first field is empty; that is the empty word
// TakeKeyState asks for, with a count of 4.
std::string KeyStateLines(const char* word, const KeyState& state) {
    if (!state) return std::string(word) + "\tnone\n";
    std::string text = std::string(word) + "\t" + std::to_string(state->size()) + "\n";
    for (const auto& value : *state)
        text += "\t" + Escaped(value.name) + "\t" + std::to_string(value.type) + "\t" + HexOf(value.data) + "\n";
    return text;
}

std::optional<KeyState> TakeKeyState(JournalLines& lines, const char* word) {
    const auto head = lines.Take(word, 2);
    if (!head) return std::nullopt;
    if ((*head)[1] == "none") return KeyState();
    const auto count = IntegerOf((*head)[1]);
    if (!count || *count < 0) return std::nullopt;
    std::vector<RegistryValue> values;
    for (int i = 0; i < *count; ++i) {
        const auto fields = lines.Take("", 4);
        if (!fields) return std::nullopt;
        const auto name = Unescaped((*fields)[1]);
        const auto type = TypeOf((*fields)[2]);
        const auto data = DataOf((*fields)[3]);
        if (!name || !type || !data) return std::nullopt;
        values.push_back({*name, *type, *data});
    }
    return KeyState(values);
}

}  // namespace check
