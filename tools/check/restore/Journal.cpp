#include "restore/Journal.h"

#include <charconv>

namespace check {

namespace {

constexpr std::string_view Header = "dozwell-check restore journal 2";
constexpr std::string_view Footer = "end";
constexpr char Hex[] = "0123456789abcdef";

// Texts keep their bytes; only what would break a line or a field is
// written as %XX.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string HexOf(const std::vector<std::uint8_t>& data) {
    std::string out = "x";  // never an empty field
    for (std::uint8_t b : data) {
        out += Hex[b >> 4];
        out += Hex[b & 15];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> DataOf(std::string_view text) {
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

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> BoolOf(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string ValueFields(const RegistryValue& value) {
    return Escaped(value.name) + "\t" + std::to_string(value.type) + "\t" + HexOf(value.data);
}

// NAME TYPE DATA, from the fields that start at FIRST.
std::optional<RegistryValue> ValueOf(const std::vector<std::string_view>& fields, std::size_t first) {
    if (fields.size() != first + 3) return std::nullopt;
    const auto name = Unescaped(fields[first]);
    const auto type = NumberOf<std::uint32_t>(fields[first + 1]);
    const auto data = DataOf(fields[first + 2]);
    if (!name || !type || !data) return std::nullopt;
    return RegistryValue{*name, *type, *data};
}

// A value's state as two fields, TYPE DATA, or "- -" for none.
std::string StateFields(const std::optional<RegistryValue>& value) {
    return value ? std::to_string(value->type) + "\t" + HexOf(value->data) : "-\t-";
}

// The state in TYPE DATA of a value named NAME; nullopt inside for none.
std::optional<std::optional<RegistryValue>> StateOf(std::string_view type, std::string_view data,
                                                    const std::string& name) {
    if (type == "-" && data == "-") return std::optional<RegistryValue>();
    const auto number = NumberOf<std::uint32_t>(type);
    const auto bytes = DataOf(data);
    if (!number || !bytes) return std::nullopt;
    return std::optional<RegistryValue>(RegistryValue{name, *number, *bytes});
}

std::string LineOf(const Saved& saved) {
    struct {
        std::string operator()(const SavedValue& v) const {
            return "value\t" + Escaped(v.key) + "\t" + Escaped(v.name) + "\t" + StateFields(v.value) + "\t" +
                   StateFields(v.wrote);
        }
        std::string operator()(const SavedKey& k) const {
            std::string text = "key\t" + Escaped(k.key) + "\t" +
                               (k.values ? std::to_string(k.values->size()) : std::string("absent")) + "\t" +
                               std::to_string(k.wrote.size());
            if (k.values)
                for (const auto& value : *k.values) text += "\nwas\t" + ValueFields(value);
            for (const auto& value : k.wrote) text += "\nwrote\t" + ValueFields(value);
            return text;
        }
        std::string operator()(const SavedFlag& f) const { return std::string("flag\t") + (f.on ? "1" : "0"); }
        std::string operator()(const SavedLock& l) const { return std::string("lock\t") + (l.on ? "1" : "0"); }
        std::string operator()(const SavedCursor& c) const {
            return "cursor\t" + std::to_string(c.x) + "\t" + std::to_string(c.y);
        }
        std::string operator()(const SavedShell&) const { return "shell"; }
    } line;
    return std::visit(line, saved);
}

// COUNT lines of WORD NAME TYPE DATA after line I, which moves past them.
std::optional<std::vector<RegistryValue>> EntriesOf(const std::vector<std::string_view>& lines, std::size_t& i,
                                                    std::size_t count, std::string_view word) {
    if (count > lines.size() - i - 2) return std::nullopt;
    std::vector<RegistryValue> values;
    for (std::size_t n = 0; n < count; ++n) {
        const auto entry = Fields(lines[++i]);
        if (entry[0] != word) return std::nullopt;
        const auto value = ValueOf(entry, 1);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

}  // namespace

std::string JournalText(const Journal& journal) {
    std::string text = std::string(Header) + "\nsign-in\t" + Escaped(journal.signIn) + "\n";
    for (const auto& s : journal.saved) text += LineOf(s) + "\n";
    return text + std::string(Footer) + "\n";
}

std::optional<Journal> ParseJournal(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    if (lines.size() < 3 || lines.front() != Header || lines.back() != Footer) return std::nullopt;
    const auto signIn = Fields(lines[1]);
    if (signIn.size() != 2 || signIn[0] != "sign-in") return std::nullopt;
    Journal journal;
    if (const auto id = Unescaped(signIn[1]))
        journal.signIn = *id;
    else
        return std::nullopt;
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        const auto fields = Fields(lines[i]);
        const std::string_view kind = fields[0];
        if (kind == "value" && fields.size() == 7) {
            const auto key = Unescaped(fields[1]);
            const auto name = Unescaped(fields[2]);
            if (!key || !name) return std::nullopt;
            const auto was = StateOf(fields[3], fields[4], *name);
            const auto wrote = StateOf(fields[5], fields[6], *name);
            if (!was || !wrote) return std::nullopt;
            journal.saved.push_back(SavedValue{*key, *name, *was, *wrote});
        } else if (kind == "key" && fields.size() == 4) {
            const auto key = Unescaped(fields[1]);
            const auto wroteCount = NumberOf<std::size_t>(fields[3]);
            if (!key || !wroteCount) return std::nullopt;
            std::optional<std::vector<RegistryValue>> was;
            if (fields[2] != "absent") {
                const auto count = NumberOf<std::size_t>(fields[2]);
                if (!count) return std::nullopt;
                was = EntriesOf(lines, i, *count, "was");
                if (!was) return std::nullopt;
            }
            const auto wrote = EntriesOf(lines, i, *wroteCount, "wrote");
            if (!wrote) return std::nullopt;
            journal.saved.push_back(SavedKey{*key, was, *wrote});
        } else if ((kind == "flag" || kind == "lock") && fields.size() == 2) {
            const auto on = BoolOf(fields[1]);
            if (!on) return std::nullopt;
            if (kind == "flag")
                journal.saved.push_back(SavedFlag{*on});
            else
                journal.saved.push_back(SavedLock{*on});
        } else if (kind == "cursor" && fields.size() == 3) {
            const auto x = NumberOf<int>(fields[1]);
            const auto y = NumberOf<int>(fields[2]);
            if (!x || !y) return std::nullopt;
            journal.saved.push_back(SavedCursor{*x, *y});
        } else if (kind == "shell" && fields.size() == 1) {
            journal.saved.push_back(SavedShell{});
        } else {
            return std::nullopt;
        }
    }
    return journal;
}

}  // namespace check
