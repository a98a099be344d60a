// The restore journal's text: what it writes reads back the same, and a
// journal that cannot be trusted, because its checksum fails, it is cut
// short, or it names a thing the checker never changes, is refused.
#include "restore/Journal.h"
#include "restore/Things.h"
#include "Values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace check;

namespace {

// The refusal cases below spell this key out as Control Panel\Desktop; if DesktopKey changes,
// Replaced no longer finds its text there and reports it.
const std::string Desktop = DesktopKey;
const std::string Settings = SettingsKey;


// Holds each form of saved thing the cases below edit, with texts that are hard to keep in a line
// format: quotes, backslashes, non-ASCII letters, a tab, a percent sign and a newline in a value
// name, empty data and a negative coordinate. An absent key (nullopt) and a key without values (an
// empty vector) both occur and must stay distinct. The settings key ends with two values, the
// count that a case below raises to 3.
const std::vector<Saved> Everything = {
    SavedKey{RunOnceKey, std::nullopt, std::nullopt, std::vector<RegistryValue>{}},
    SavedValue{RunOnceKey, PutBackEntry, std::nullopt, std::nullopt,
               Text(PutBackEntry, "\"C:\\Users\\Zoë\\AppData\\Local\\dozwell-check\\dozwell-check.exe\" --put-back")},
    SavedFlag{true, true},
    SavedCursor{{-800, 42}, {-800, 42}},
    SavedLock{true, true},
    SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "C:\\Users\\Zoë\\my saver.scr"),
               Text("SCRNSAVE.EXE", "C:\\Windows\\system32\\scrnsave.scr"), std::nullopt},
    SavedValue{Desktop, "ScreenSaveActive", std::nullopt, std::nullopt, Text("ScreenSaveActive", "1")},
    SavedKey{"Software\\Vantorell", std::nullopt, std::nullopt, std::vector<RegistryValue>{}},
    SavedKey{Settings,
             std::vector<RegistryValue>{{"Now", RegDword, {2, 0, 0, 0}}, {"odd\tname%\n", 3, {}}, Text("Kept", "kept")},
             std::vector<RegistryValue>{}, std::vector{Number("Now", 0), Number("Never", 3)}},
    SavedShell{},
};

// TEXT with its checksum line made right again, as an edit by someone who
// knows the checksum would leave it.
std::string Resummed(const std::string& text) {
    // Searches from the end, so that only the last checksum line is cut off; the sum covers every
    // byte before it, the newline included.
    const std::string body = text.substr(0, text.rfind("checksum\t"));
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08lx", static_cast<unsigned long>(Crc32(body)));
    return body + "checksum\t" + sum + "\n";
}

// Changes the first match only. A text that is not found fails the test and comes back unchanged,
// since replace at npos would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The checksum line keeps the sum taken over the bare newlines, so the added carriage returns
// alone must make the journal fail.
std::string WithWindowsLineEnds(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Compares the whole journal, so a field lost on the way shows too. The sign-in holds a percent
// sign and a tab, which the tab-separated lines must not confuse.
TEST(JournalTest, ReadsBackWhatItWrote) {
    const Journal journal{.signIn = "S-1-5-5-0-81224 % tab\there", .saved = Everything};
    const ReadJournal read = ParseJournal(JournalText(journal));
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(read.journal) << read.refused;
    EXPECT_EQ(*read.journal, journal);
    // A journal with nothing saved still reads back as a journal, unlike the empty text that is
    // refused below.
    EXPECT_EQ(ParseJournal(JournalText({})).journal, Journal{});
}

// A round trip would pass with any sum used on both sides; these fixed values pin the algorithm.
// 0xcbf43926 is the standard check value of CRC-32 for these nine digits.
TEST(JournalTest, TheChecksumIsZlibsCrc32) {
    EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

// The cases go from texts that are no journal, through sums that do not match, to contents refused
// although the sum is right. The last group needs Resummed, or the checksum would be the reason
// given. The earlier version's text has no checksum line and yet must be refused for its heading,
// so the heading is judged first.
TEST(JournalTest, RefusesAJournalItCannotTrust) {
    const std::string whole = JournalText({.signIn = "S-1-5-5-0-81224", .saved = Everything});
    struct Case {
        const char* what;
        std::string text;
        const char* refused;  // in the reason
    };
    const Case cases[] = {
        {"empty", "", "it is empty"},
        {"another file", "[Desktop]\nSCRNSAVE.EXE=x\n", "not a restore journal of this checker"},
        {"an earlier version's", "dozwell-check restore journal 2\nsign-in\tS\nflag\t1\nend\n",
         "not a restore journal of this checker"},
        // ScreenSaveActive's "1" read as "9": a flipped digit.
        {"a digit flipped", Replaced(whole, "x31", "x39"), "its checksum does not match"},
        {"cut short", whole.substr(0, whole.size() / 2), "its checksum does not match"},
        {"without its checksum", whole.substr(0, whole.rfind("checksum")), "its checksum does not match"},
        {"with a line after its checksum", whole + "flag\t1\n", "its checksum does not match"},
        {"saved with Windows' line ends", WithWindowsLineEnds(whole), "its checksum does not match"},
        {"naming the Run key, its checksum made right",
         Resummed(Replaced(whole, "value\tControl Panel\\Desktop\tSCRNSAVE.EXE",
                           "value\tSoftware\\Microsoft\\Windows\\CurrentVersion\\Run\tSCRNSAVE.EXE")),
         "it names HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run SCRNSAVE.EXE, which the "
         "checker never changes"},
        {"naming another value of the screen saver's key, its checksum made right",
         Resummed(Replaced(whole, "\tScreenSaveActive\n", "\tWallpaper\n")), "Desktop Wallpaper, which the checker"},
        {"naming the key above the settings key's parent, its checksum made right",
         Resummed(Replaced(whole, "key\tSoftware\\Vantorell\n", "key\tSoftware\n")),
         "it names HKEY_CURRENT_USER\\Software, which"},
        {"a line the checker never writes, its checksum made right",
         Resummed(Replaced(whole, "shell\n", "mystery\t1\n")), "a line of it is not one the checker writes"},
        {"a key with more values than follow, its checksum made right", Resummed(Replaced(whole, "to\t2\n", "to\t3\n")),
         "a line of it is not one the checker writes"},
        {"a flag that is not 0 or 1, its checksum made right", Resummed(Replaced(whole, "flag\t1", "flag\tyes")),
         "a line of it is not one the checker writes"},
    };
    // The reason is checked as well as the refusal, so a case cannot pass by being refused for
    // something else.
    for (const auto& c : cases) {
        const ReadJournal read = ParseJournal(c.text);
        EXPECT_FALSE(read.journal) << c.what;
        EXPECT_NE(read.refused.find(c.refused), std::string::npos) << c.what << ": " << read.refused;
    }
}

}  // namespace
