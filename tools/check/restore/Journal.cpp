/*
 * Writes a journal as a header, the sign-in, the lines of each saved thing and a checksum, and
 * reads that text back. ParseJournal tests the first line, then the checksum, and only then looks
 * at the lines between, so that each refusal can name its own reason.
 */
#include "restore/Journal.h"

#include "restore/Fields.h"
#include "restore/Kinds.h"
#include "restore/Things.h"

#include <cstdio>

namespace check {

namespace {

constexpr std::string_view Header = "dozwell-check restore journal 3\n";
constexpr std::string_view ChecksumWord = "checksum\t";

std::string ChecksumLine(std::string_view text) {
    char line[32];
    std::snprintf(line, sizeof line, "%08lx\n", static_cast<unsigned long>(Crc32(text)));
    return std::string(ChecksumWord) + line;
}

}  // namespace

std::uint32_t Crc32(std::string_view text) {
    std::uint32_t crc = 0xffffffffu;
    for (const unsigned char c : text) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch. An empty text gives 0.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string JournalText(const Journal& journal) {
    std::string text = std::string(Header) + "sign-in\t" + Escaped(journal.signIn) + "\n";
    for (const auto& saved : journal.saved) text += LinesOf(saved);
    // The sum covers the header and the sign-in line too.
    return text + ChecksumLine(text);
}

ReadJournal ParseJournal(std::string_view text) {
    if (text.empty()) return {.journal = {}, .refused = "it is empty, or could not be read"};
    // Its first line alone, whatever ends it: a journal whose lines another
    // program ended otherwise fails the checksum, not this.
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != Header.substr(0, Header.size() - 1))
        return {.journal = {},
                .refused = "it is not a restore journal of this checker (its first line is not \"" +
                           std::string(Header.substr(0, Header.size() - 1)) + "\")"};
    // The last place the word stands must begin a line, and all from there on must equal the line
    // computed afresh, so nothing may follow the checksum. As the header line comes before it, the
    // subtraction below cannot wrap.
    const std::size_t sum = text.rfind(ChecksumWord);
    if (sum == std::string_view::npos || (sum > 0 && text[sum - 1] != '\n') ||
        text.substr(sum) != ChecksumLine(text.substr(0, sum)))
        return {.journal = {},
                .refused =
                    "its checksum does not match what it holds: it was cut short or changed since the checker "
                    "wrote it"};
    JournalLines lines(text.substr(Header.size(), sum - Header.size()));
    const auto signIn = lines.Take("sign-in", 2);
    const auto id = signIn ? Unescaped((*signIn)[1]) : std::nullopt;
    Journal journal{.signIn = id.value_or(""), .saved = {}};
    while (id && !lines.AtEnd()) {
        const auto saved = TakeSaved(lines);
        if (!saved) break;
        // One such thing refuses the whole journal, those read before it included.
        if (!TargetOf(*saved))
            return {.journal = {}, .refused = "it names " + Named(*saved) + ", which the checker never changes"};
        journal.saved.push_back(*saved);
    }
    if (!id || !lines.AtEnd())
        return {.journal = {}, .refused = "a line of it is not one the checker writes, though its checksum matches"};
    return {.journal = journal, .refused = {}};
}

}  // namespace check
