// The journal's lines and fields: tab-separated, texts escaped, data in
// hex, a value's or a key's state spelt the same wherever it stands. Pure.
#pragma once

#include "restore/Saved.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// Texts keep their bytes; only what would break a line or a field is
// written as %XX.
std::string Escaped(const std::string& text);
std::optional<std::string> Unescaped(std::string_view text);

std::optional<int> IntegerOf(std::string_view text);

// A journal's lines, taken one at a time.
class JournalLines {
public:
    explicit JournalLines(std::string_view text);
    bool AtEnd() const { return next_ == lines_.size(); }
    // The next line's fields, if its first is WORD and it has COUNT of them
    // (WORD's own included); else none, and nothing taken.
    std::optional<std::vector<std::string_view>> Take(std::string_view word, std::size_t count);
    // The next line's first field, without taking it.
    std::string_view Peek() const;

private:
    std::vector<std::string_view> lines_{};
    std::size_t next_ = 0;
};

// "WORD none" or "WORD TYPE DATA": the state of a value named NAME.
std::string ValueStateLine(const char* word, const ValueState& state);
std::optional<ValueState> TakeValueState(JournalLines& lines, const char* word, const std::string& name);

// "WORD none", or "WORD COUNT" and that many lines of "\tNAME\tTYPE\tDATA".
std::string KeyStateLines(const char* word, const KeyState& state);
std::optional<KeyState> TakeKeyState(JournalLines& lines, const char* word);

}  // namespace check
