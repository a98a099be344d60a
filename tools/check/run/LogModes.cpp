/*
 * Reads saved text files whole, hands them to the parsers in check, and prints what comes back.
 * Compare needs both files and tells by its result whether they agree: 0 for no difference, 1 for
 * some, 2 when a file cannot be opened. Observed needs the log alone and gives 0 or 2.
 */
#include "run/LogModes.h"

#include "verdicts/ExpectedVerdicts.h"
#include "verdicts/Report.h"
#include "win32/Platform.h"

#include <cstdio>
#include <optional>

namespace {

// None means the file could not be opened; an empty file gives an empty string, which goes on to
// the parsers. Binary mode keeps each carriage return, which Lines strips later.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

}  // namespace

int Compare(const std::string& expectedPath, const std::string& logPath) {
    const auto expected = ReadWhole(expectedPath);
    const auto log = ReadWhole(logPath);
    if (!expected || !log) {
        // When neither file can be read, only the list is named.
        std::fprintf(stderr, "dozwell-check: cannot read %s\n", (!expected ? expectedPath : logPath).c_str());
        return 2;
    }
    const auto differences = check::CompareVerdicts(check::ParseExpected(*expected), check::ParseLog(*log));
    for (const auto& difference : differences) Say(difference);
    Say(differences.empty()
            ? "the verdicts are as " + expectedPath + " expects"
            : Format("%u differences from %s", static_cast<unsigned>(differences.size()), expectedPath.c_str()));
    return differences.empty() ? 0 : 1;
}

int Observed(const std::string& logPath) {
    const auto log = ReadWhole(logPath);
    if (!log) {
        std::fprintf(stderr, "dozwell-check: cannot read %s\n", logPath.c_str());
        return 2;
    }
    // Only the list goes to stdout, so it can be redirected into a file; ObservedList puts "# "
    // before each line of this header.
    std::fputs(check::ObservedList(check::ParseLog(*log),
                                   "The verdicts of " + logPath +
                                       ", in the form of an expected list. Before it replaces a desktop's list:\n"
                                       "cut each SKIP's reason down to the words that tell it from another, and say\n"
                                       "in a comment above a changed line what was measured. A FAIL, kept here as a\n"
                                       "comment, is never expected: Dozwell or the check needs mending.")
                   .c_str(),
               stdout);
    return 0;
}
