// The checker's log held against a committed list of the verdicts a
// desktop is expected to give, so that a run which proves nothing fails:
// one that skips everything, stops early, or skips for another reason.
// Pure, so it is tested anywhere.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// One line of the log: "PASS name", "PASS name: note", "FAIL name: what it
// saw", "SKIP name: why".
struct Logged {
    std::string name;
    Kind kind = Kind::Pass;
    std::string text;
};

struct Counts {
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    bool operator==(const Counts&) const = default;
};

struct Log {
    std::vector<Logged> verdicts;
    std::optional<Counts> closing;  // "dozwell-check: N passed, M failed, K skipped"
    std::string lastLine;
};

Log ParseLog(std::string_view text);

// One line of the list: "name PASS" or "name SKIP" and, if given, text that
// the SKIP's reason (or the PASS's note) must contain. '#' starts a comment
// line.
struct Expected {
    std::string name;
    Kind kind = Kind::Pass;
    std::string contains;
};

struct ExpectedList {
    std::vector<Expected> checks;
    std::vector<std::string> errors;  // lines that are not of the form
};

ExpectedList ParseExpected(std::string_view text);

// Every way the log differs from the list, one sentence each; empty when
// it is as expected. A list or a log without a PASS never is.
std::vector<std::string> CompareVerdicts(const ExpectedList& expected, const Log& log);

// The verdicts of LOG in the list's own form, ready to review and commit as
// a desktop's expected list: a PASS as it is, a SKIP with its whole reason,
// a FAIL as a comment (a FAIL is never expected); HEADER, comment lines
// first.
std::string ObservedList(const Log& log, const std::string& header);

}  // namespace check
