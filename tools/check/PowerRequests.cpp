/*
 * Turns the output of powercfg /requests into a map from section name to requests, and asks that
 * map about one program's image. ParsePowerRequests works line by line in a single pass, with the
 * current section as its only memory. DevicePath rewrites a DOS path into the form the output
 * uses, and its result is what HasProcessRequest expects.
 */
#include "PowerRequests.h"

#include <algorithm>
#include <cctype>

namespace check {

namespace {

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    return line;
}

// "DISPLAY:" and the like: capitals alone before a colon that ends the line.
bool IsSectionHeader(std::string_view line) {
    if (line.size() < 2 || line.back() != ':') return false;
    return std::all_of(line.begin(), line.end() - 1, [](unsigned char c) { return std::isupper(c) || c == '_'; });
}

bool EqualsFolded(std::string_view a, std::string_view b) {
    // The sizes are compared first since std::equal reads as many characters of B as A has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

PowerRequests ParsePowerRequests(std::string_view output) {
    PowerRequests requests;
    std::vector<PowerRequest>* section = nullptr;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = Trimmed(output.substr(0, end == std::string_view::npos ? output.size() : end));
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.empty()) continue;
        if (IsSectionHeader(line)) {
            // The entry is created even when no request follows, so a section that says "None."
            // can be told from one that was not printed.
            section = &requests[std::string(line.substr(0, line.size() - 1))];
            continue;
        }
        if (section == nullptr) continue;
        const std::size_t close = line.find(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            // In "[PROCESS] \Device\x.exe" the bracket closes at 8, so the kind is the 7
            // characters from 1 and the name is what follows, trimmed.
            section->push_back(
                {std::string(line.substr(1, close - 1)), std::string(Trimmed(line.substr(close + 1))), {}});
        } else if (!section->empty()) {
            section->back().details.emplace_back(line);
        }
        // Otherwise "None." or its translation: the section has no request.
    }
    return requests;
}

std::string DevicePath(std::string_view dosPath, std::string_view driveDevice) {
    if (dosPath.size() >= 3 && dosPath[0] == '\\' && dosPath[1] == '\\' && dosPath[2] != '?' && dosPath[2] != '.')
        return "\\Device\\Mup" + std::string(dosPath.substr(1));
    if (dosPath.size() >= 3 && std::isalpha(static_cast<unsigned char>(dosPath[0])) && dosPath[1] == ':' &&
        dosPath[2] == '\\' && !driveDevice.empty())
        return std::string(driveDevice) + std::string(dosPath.substr(2));
    return {};
}

bool HasProcessRequest(const PowerRequests& requests, std::string_view section, std::string_view devicePath) {
    const auto found = requests.find(std::string(section));
    // An empty path means the image is not known, so it must match nothing.
    if (found == requests.end() || devicePath.empty()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const PowerRequest& r) { return r.kind == "PROCESS" && EqualsFolded(r.name, devicePath); });
}

}  // namespace check
