/*
 * Turns the command line into an Options value, without printing or touching the system. Forms
 * that stand alone are tried first; whatever is left is read as a check, with options first and
 * the path of the program last. A mistake comes back as Mode::Usage with its words, for the caller
 * to show. Runs then answers from the parsed options which parts were chosen.
 */
#include "run/Options.h"

#include <algorithm>
#include <charconv>

namespace check {

namespace {

Options Wrong(std::string error) { return {.mode = Mode::Usage, .error = std::move(error)}; }

bool KnownPart(const std::string& name) {
    return std::any_of(std::begin(Parts), std::end(Parts), [&](const char* part) { return name == part; });
}

// One unknown piece refuses the whole list, and an empty piece is unknown too, so "menu,,tray" and
// "menu," both give none. In "menu,tray" the first comma is at 4, which gives "menu" and moves
// begin to 5; with no further comma, substr stops at the end of the text and gives "tray".
std::optional<std::vector<std::string>> PartsOf(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = list.find(',', begin);
        const std::string part = list.substr(begin, comma - begin);
        if (!KnownPart(part)) return std::nullopt;
        parts.push_back(part);
        if (comma == std::string::npos) return parts;
        begin = comma + 1;
    }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    // These forms match only with their exact number of arguments. "--put-back x" falls through to
    // the loop below and ends there as an unknown option.
    if (args.size() == 1 && args[0] == "--dpi-control") return {.mode = Mode::DpiControl};
    if (args.size() == 1 && args[0] == "--icon-probe") return {.mode = Mode::IconProbe};
    if (args.size() == 1 && args[0] == "--idle-probe") return {.mode = Mode::IdleProbe};
    if (args.size() == 1 && args[0] == "--busy-probe") return {.mode = Mode::BusyProbe};
    if (args.size() == 2 && args[0] == "--menu-probe" && (args[1] == "checked" || args[1] == "unchecked"))
        return {.mode = Mode::MenuProbe, .checked = args[1] == "checked"};
    if (args.size() == 1 && args[0] == "--put-back") return {.mode = Mode::PutBack};
    if (!args.empty() && args[0] == "--watch") {
        std::uintptr_t handle = 0;
        // args[0] stands in when the count is wrong, so that args[1] is not read where it does not
        // exist; the count is refused just below.
        const std::string& text = args.size() == 2 ? args[1] : args[0];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), handle);
        if (args.size() != 2 || error != std::errc() || end != text.data() + text.size() || handle == 0)
            return Wrong("--watch is the checker's own, with the handle of the checker it watches");
        return {.mode = Mode::Watch, .watched = handle};
    }
    if (!args.empty() && args[0] == "--compare") {
        if (args.size() != 3) return Wrong("--compare takes EXPECTED.txt and LOG.txt");
        return {.mode = Mode::Compare, .expected = args[1], .log = args[2]};
    }
    if (!args.empty() && args[0] == "--observed") {
        if (args.size() != 2) return Wrong("--observed takes LOG.txt");
        return {.mode = Mode::Observed, .log = args[1]};
    }
    Options options{.mode = Mode::Check};
    std::size_t next = 0;
    // Stops before the last argument, which is kept for the path. An option with a value moves
    // next on twice: in "--soak 120 Dozwell.exe" it goes from 0 to 2, where the loop ends.
    for (; next + 1 < args.size(); ++next) {
        const std::string& arg = args[next];
        if (arg == "--restart-shell") {
            options.restartShell = true;
        } else if (arg == "--soak" || arg == "--hold" || arg == "--only") {
            if (next + 2 >= args.size()) return Wrong(arg + " takes a value, before Dozwell.exe");
            if (arg == "--only") {
                const auto parts = PartsOf(args[++next]);
                if (!parts) return Wrong("--only takes parts of the run, separated by commas: \"" + args[next] + "\"");
                options.only = *parts;
                continue;
            }
            const std::string& text = args[++next];
            unsigned seconds = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            const unsigned least = arg == "--hold" ? LeastHoldSeconds : 1;
            // The whole text must be a number that fits: "45s" leaves characters over, "-5" does
            // not parse as unsigned, and too large a number sets the error.
            if (error != std::errc() || end != text.data() + text.size() || seconds < least)
                return Wrong(arg + " takes a number of seconds" +
                             (arg == "--hold" ? ", " + std::to_string(least) + " or more" : std::string()) + ", not \"" +
                             text + "\"");
            if (arg == "--hold")
                options.holdSeconds = seconds;
            else
                options.soakSeconds = seconds;
        } else {
            return Wrong(arg.rfind("--", 0) == 0 ? "unknown option " + arg : "one Dozwell.exe, after the options");
        }
    }
    // With no arguments the first test is already true, so args[next] is not read.
    if (next + 1 != args.size() || args[next].rfind("--", 0) == 0) return Wrong("");
    options.exe = args[next];
    return options;
}

bool Runs(const Options& options, const std::string& part) {
    return options.only.empty() || std::find(options.only.begin(), options.only.end(), part) != options.only.end();
}

}  // namespace check
