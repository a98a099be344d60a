/*
 * Reads a checker's log and a list of expected verdicts into plain values, and tells in sentences
 * where they differ. Both parsers split their text with Lines: ParseLog passes over what it does
 * not recognise, while ParseExpected records it as an error. CompareVerdicts takes the two results
 * and reports those errors along with the differences. ObservedList goes the other way and writes
 * a log's verdicts in the form ParseExpected reads.
 */
#include "verdicts/ExpectedVerdicts.h"

#include <algorithm>
#include <cstdio>

namespace check {

namespace {

// The views point into TEXT, which must outlive them. Empty lines are kept, so that ParseExpected
// can number lines as an editor does, but a newline at the very end adds none: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    // A log saved by a Windows shell may start with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::optional<Kind> KindOf(std::string_view word) {
    if (word == "PASS") return Kind::Pass;
    if (word == "FAIL") return Kind::Fail;
    if (word == "SKIP") return Kind::Skip;
    return std::nullopt;
}

const char* WordOf(Kind kind) { return kind == Kind::Pass ? "PASS" : kind == Kind::Fail ? "FAIL" : "SKIP"; }

// Tells verdicts from other output that happens to start with PASS, FAIL or SKIP: a capital, a
// space or an empty name rules a line out.
bool IsName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

std::optional<Counts> ClosingOf(std::string_view line) {
    Counts counts;
    char rest = 0;
    const std::string text(line);
    // The %c is there to catch text after "skipped": with one more character sscanf gives 4, and
    // the line is not taken for the closing one. The copy into a string is needed because a view
    // need not end in a null.
    if (std::sscanf(text.c_str(), "dozwell-check: %d passed, %d failed, %d skipped%c", &counts.passed, &counts.failed,
                    &counts.skipped, &rest) != 3)
        return std::nullopt;
    return counts;
}

std::string Shown(const Logged& logged) {
    return std::string(WordOf(logged.kind)) + (logged.text.empty() ? "" : ": " + logged.text);
}

}  // namespace

Log ParseLog(std::string_view text) {
    Log log;
    for (const std::string_view line : Lines(text)) {
        if (line.empty()) continue;
        // Set before the line is sorted, so that it also holds lines that are no verdict;
        // CompareVerdicts quotes it to show where a stopped run got to.
        log.lastLine = std::string(line);
        if (const auto counts = ClosingOf(line)) {
            log.closing = counts;
            continue;
        }
        const auto kind = KindOf(line.substr(0, 4));
        if (!kind || line.size() < 6 || line[4] != ' ') continue;
        std::string_view rest = line.substr(5);
        // "SKIP tray: no icon" leaves "tray: no icon" here, with the colon at 4: the name is
        // "tray" and the text starts at 6. Without a colon the whole rest must be a name, and the
        // text is empty.
        const std::size_t colon = rest.find(": ");
        const std::string_view name = rest.substr(0, colon);
        if (!IsName(name)) continue;
        log.verdicts.push_back(
            {std::string(name), *kind, colon == std::string_view::npos ? "" : std::string(rest.substr(colon + 2))});
    }
    return log;
}

ExpectedList ParseExpected(std::string_view text) {
    ExpectedList list;
    int number = 0;
    for (const std::string_view line : Lines(text)) {
        // Counts blank lines and comments too, so that the number in an error is the line's place
        // in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
        const auto kind = KindOf(rest.substr(0, 4));
        const std::string where = "line " + std::to_string(number) + ": ";
        // The test of rest[4] refuses longer words such as "PASSED", whose first four letters
        // alone would pass for a kind.
        if (!IsName(name) || !kind || (rest.size() > 4 && rest[4] != ' ')) {
            list.errors.push_back(where +
                                  "not \"name PASS\" or \"name SKIP [text of its reason]\": " + std::string(line));
        } else if (*kind == Kind::Fail) {
            list.errors.push_back(where + std::string(name) + ": a FAIL is never expected");
        } else if (std::any_of(list.checks.begin(), list.checks.end(),
                               [&](const Expected& e) { return e.name == name; })) {
            list.errors.push_back(where + std::string(name) + " is listed twice");
        } else {
            list.checks.push_back({std::string(name), *kind, rest.size() > 5 ? std::string(rest.substr(5)) : ""});
        }
    }
    return list;
}

// Goes from the general to the particular: faults of the list, then whether the log is complete
// and proves anything, then each expected check, and last the verdicts nobody expected. No
// difference ends the comparison, so one call reports them all; an empty result means agreement.
std::vector<std::string> CompareVerdicts(const ExpectedList& expected, const Log& log) {
    std::vector<std::string> differences;
    for (const auto& error : expected.errors) differences.push_back("the expected list, " + error);
    if (std::none_of(expected.checks.begin(), expected.checks.end(),
                     [](const Expected& e) { return e.kind == Kind::Pass; }))
        differences.push_back("the expected list expects no check to pass, and a run of SKIPs proves nothing");
    if (!log.closing) {
        differences.push_back("the log has no closing line, so the checker stopped before its end; its last line: " +
                              (log.lastLine.empty() ? std::string("(none)") : log.lastLine));
    } else {
        Counts counted;
        // Counts every verdict line, repeated names included, so that a line lost from the log or
        // added to it shows against the closing counts.
        for (const auto& v : log.verdicts)
            ++(v.kind == Kind::Pass ? counted.passed : v.kind == Kind::Fail ? counted.failed : counted.skipped);
        if (!(counted == *log.closing))
            differences.push_back("the closing line does not count the verdict lines above it");
    }
    if (std::none_of(log.verdicts.begin(), log.verdicts.end(), [](const Logged& v) { return v.kind == Kind::Pass; }))
        differences.push_back("no check passed: a run of SKIPs proves nothing");

    for (const auto& want : expected.checks) {
        // A check must have exactly one verdict: with several, none is compared, since a PASS
        // could hide a FAIL beside it.
        std::vector<const Logged*> seen;
        for (const auto& v : log.verdicts)
            if (v.name == want.name) seen.push_back(&v);
        if (seen.empty()) {
            differences.push_back(want.name + ": no verdict in the log");
        } else if (seen.size() > 1) {
            differences.push_back(want.name + ": " + std::to_string(seen.size()) + " verdicts in the log");
        } else if (seen[0]->kind != want.kind) {
            differences.push_back(want.name + ": expected " + WordOf(want.kind) + ", got " + Shown(*seen[0]));
        } else if (seen[0]->text.find(want.contains) == std::string::npos) {
            differences.push_back(want.name + ": expected " + WordOf(want.kind) + " with \"" + want.contains +
                                  "\", got " + Shown(*seen[0]));
        }
    }
    // Catches checks the list does not know yet; without this, a new check that fails would go
    // unnoticed apart from the counts.
    for (const auto& v : log.verdicts)
        if (std::none_of(expected.checks.begin(), expected.checks.end(),
                         [&](const Expected& e) { return e.name == v.name; }))
            differences.push_back(v.name + ": in the log (" + Shown(v) + ") but not in the expected list");
    return differences;
}

std::string ObservedList(const Log& log, const std::string& header) {
    std::string text;
    for (const std::string_view line : Lines(header)) text += "# " + std::string(line) + "\n";
    // A FAIL becomes a comment because ParseExpected would refuse it. A PASS loses its text, and a
    // SKIP keeps its whole reason. A name logged twice gives two lines, which ParseExpected then
    // reports.
    for (const auto& v : log.verdicts) {
        if (v.kind == Kind::Fail)
            text += "# " + v.name + " FAIL: " + v.text + "\n";
        else
            text += v.name + " " + WordOf(v.kind) + (v.text.empty() || v.kind == Kind::Pass ? "" : " " + v.text) + "\n";
    }
    if (!log.closing) text += "# the log stops before its closing line: " + log.lastLine + "\n";
    return text;
}

}  // namespace check
