/*
 * Puts into words how Dozwell went by itself, and recognises the crash dialog shown for it.
 * IsCrashReporter tells by image name whether a process shows crashes, NamesProgram whether a
 * window's texts speak of the program, and GoneText makes the sentence from what was found, with
 * ExitCodeText for the code.
 */
#include "judges/Crash.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace check {

namespace {

// The lambda takes an unsigned char because tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

// WORD in TEXT with no letter, digit, '-' or '_' on either side: "Dozwell"
// names the program, "dozwell-check" does not.
bool HasWord(const std::string& text, const std::string& word) {
    // The search goes on one character further after a hit that is part of a longer word, so a
    // later free-standing one in the same text still counts.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && WordChar(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool after = end < text.size() && WordChar(text[end]) && text[end] != '.';
        if (!before && !after) return true;
    }
    return false;
}

}  // namespace

// Codes below 0x10000 are printed in decimal as plain exit codes; larger ones in hex, with a name
// where the table has one.
std::string ExitCodeText(std::uint32_t code) {
    if (code < 0x10000) return std::to_string(code);
    const struct {
        std::uint32_t code;
        const char* name;
    } known[] = {
        {0xC0000005, "an access violation"},
        {0xC000001D, "an illegal instruction"},
        {0xC0000094, "an integer division by zero"},
        {0xC00000FD, "a stack overflow"},
        {0xC0000374, "a corrupted heap"},
        {0xC0000409, "a stack buffer overrun"},
        {0xC0000417, "an invalid argument to the C runtime"},
        {0x80000003, "a breakpoint"},
        {0x40000015, "abort()"},
        {0xC000013A, "Ctrl+C"},
    };
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    for (const auto& k : known)
        if (k.code == code) return std::string(hex) + " (" + k.name + ")";
    return hex;
}

bool IsCrashReporter(const std::string& image) {
    const std::string name = Lower(image);
    return name == "werfault.exe" || name == "werfaultsecure.exe" || name == "winedbg.exe";
}

bool NamesProgram(const std::vector<std::string>& texts, const std::string& fileName, const std::string& description) {
    const std::string file = Lower(fileName);
    // "dozwell.exe" gives "dozwell"; a name without that ending stays whole.
    const std::string bare = file.size() > 4 && file.compare(file.size() - 4, 4, ".exe") == 0 ? file.substr(0, file.size() - 4) : file;
    const std::string told = Lower(description);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        const std::string lower = Lower(text);
        // The empty checks matter: an empty string is found in every text, so a missing
        // description would make every window name the program.
        return (!file.empty() && HasWord(lower, file)) || (!bare.empty() && HasWord(lower, bare)) ||
               (!told.empty() && lower.find(told) != std::string::npos);
    });
}

std::string GoneText(const Gone& gone) {
    const std::string code = gone.code ? "with exit code " + ExitCodeText(*gone.code) : "its exit code unread";
    // A dialog is told first, whether or not the process has ended, since Dozwell can still be
    // running behind it.
    if (!gone.dialog.empty())
        return "a crash dialog came up for Dozwell (" + gone.dialog + ")" +
               (gone.ended ? "; closed, Dozwell ended " + code : "; Dozwell still ran 5 s after it was closed");
    if (gone.ended) return "Dozwell ended by itself, " + code + ",";
    return {};
}

}  // namespace check
