/*
 * Finds out from the text of `powercfg /requests` whether an image holds a display request,
 * without relying on any word in the system's language. ParsePowerRequests goes by layout alone:
 * blank lines, a closing colon and square brackets. FindDisplayRequest parses the output through
 * it, picks the sections that list the checker's own image, and looks for the other image in
 * those.
 */
#include "judges/PowerRequests.h"

#include <algorithm>

namespace check {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    return line;
}

char FoldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes must agree first, since std::equal reads B for as long as A runs.
bool EqualsFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldedAscii(x) == FoldedAscii(y); });
}

bool Lists(const std::vector<PowerRequest>& section, std::string_view image) {
    return std::any_of(section.begin(), section.end(),
                       [&](const PowerRequest& r) { return EqualsFolded(r.name, image); });
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

PowerRequests ParsePowerRequests(std::string_view output) {
    PowerRequests requests;
    // Points into the map, whose elements stay put as further sections are added. It is null until
    // the first heading, so lines before that are dropped.
    std::vector<PowerRequest>* section = nullptr;
    bool blockStart = true;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = Trimmed(output.substr(0, end));
        // Without a last newline END is npos, and END + 1 would wrap to 0 and keep the loop
        // running forever.
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.empty()) {
            blockStart = true;
            continue;
        }
        const bool first = blockStart;
        blockStart = false;
        const bool entry = line.front() == '[' && line.find(']') != std::string_view::npos;
        // Only the first line of a block can be a heading, so a reason line that ends in a colon
        // further down stays a detail.
        if (first && !entry && line.back() == ':') {
            section = &requests[std::string(Trimmed(line.substr(0, line.size() - 1)))];
            continue;
        }
        if (section == nullptr) continue;
        if (entry) {
            // In "[PROCESS] \Device\x.exe" CLOSE is 8, which gives the kind "PROCESS" and the name
            // "\Device\x.exe".
            const std::size_t close = line.find(']');
            section->push_back(
                {std::string(line.substr(1, close - 1)), std::string(Trimmed(line.substr(close + 1))), {}});
        } else if (!section->empty()) {
            section->back().details.emplace_back(line);
        }
        // Otherwise "None." or its translation: the section has no request.
    }
    return requests;
}

RequestAnswer FindDisplayRequest(std::string_view output, std::string_view own, std::string_view image) {
    if (own.empty() || image.empty()) return {Request::Unknown, "the native path of an image is not known"};
    const PowerRequests requests = ParsePowerRequests(output);
    std::vector<std::string> display;
    std::vector<std::string> holding;
    for (const auto& [name, section] : requests) {
        if (!Lists(section, own)) continue;
        display.push_back(name);
        if (Lists(section, image)) holding.push_back(name);
    }
    if (display.empty())
        return {Request::Unknown, "powercfg /requests does not list the checker's own display request (" +
                                      std::string(own) + ", ES_DISPLAY_REQUIRED) in any of its " +
                                      std::to_string(requests.size()) + " sections, so its answer cannot be read"};
    if (holding.empty()) return {Request::NotHeld, {}};
    // HOLDING is a subset of DISPLAY, so equal sizes mean that every section listing the checker
    // lists the image too. If only one of two does, the answer is Unknown, as nothing tells which
    // of them is the display's.
    if (holding.size() == display.size()) return {Request::Held, {}};
    return {Request::Unknown, "powercfg /requests lists the checker's own display request under " + Joined(display) +
                                  " but Dozwell's under " + Joined(holding) + " only"};
}

}  // namespace check
