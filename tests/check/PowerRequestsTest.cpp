// Reading `powercfg /requests`: which image holds a display request, from
// output written as the command prints it, in English and translated, read
// by the checker's own request that is held while it runs.
#include "judges/PowerRequests.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

// Stands in as the image of each row in the big table below that names no other. It shares volume
// and folder with Checker, so the two differ in their file name alone.
const std::string Dozwell = "\\Device\\HarddiskVolume3\\Users\\Ann\\Tools\\Dozwell.exe";
// Given to FindDisplayRequest as the checker's own image. The section it is listed in is what
// marks the display section, since a translated heading cannot be known by its name.
const std::string Checker = "\\Device\\HarddiskVolume3\\Users\\Ann\\Tools\\dozwell-check.exe";

// Windows' line ends; an entry may have a line of reason under it.
const std::string Sample =
    "DISPLAY:\r\n"
    "[PROCESS] \\Device\\HarddiskVolume3\\Users\\Ann\\Tools\\Dozwell.exe\r\n"
    "\r\n"
    "SYSTEM:\r\n"
    "[DRIVER] High Definition Audio Device "
    "(HDAUDIO\\FUNC_01&VEN_10EC&DEV_0256&SUBSYS_10280815&REV_1000\\4&1c1ee0a&0&0001)\r\n"
    "An audio stream is currently in use.\r\n"
    "[PROCESS] \\Device\\HarddiskVolume3\\Program Files\\Player\\player.exe\r\n"
    "Video Wake Lock\r\n"
    "\r\n"
    "AWAYMODE:\r\n"
    "None.\r\n"
    "\r\n"
    "EXECUTION:\r\n"
    "None.\r\n"
    "\r\n"
    "PERFBOOST:\r\n"
    "None.\r\n"
    "\r\n"
    "ACTIVELOCKSCREEN:\r\n"
    "None.\r\n";

// powercfg's answer with the given DISPLAY and SYSTEM entries, in English.
std::string Answer(const std::string& display, const std::string& system = "None.\r\n") {
    // An entry passed in must end with its own line end, as Process gives it. The "\r\n" put after
    // it then makes the blank line that ends the section; without that blank line "SYSTEM:" would
    // read as a line of reason.
    return "DISPLAY:\r\n" + display + "\r\nSYSTEM:\r\n" + system + "\r\nAWAYMODE:\r\nNone.\r\n";
}

// The same in a translation, as the checker has it after taking it from the
// OEM code page to UTF-8: section names, the kind of entry and "None." all
// translated, with a space before the colon and letters outside ASCII.
std::string Translated(const std::string& display) {
    // No heading here reads "DISPLAY" and no empty section reads "None.", so a reader that looks
    // for either word fails the translated rows.
    return "AFFICHAGE :\r\n" + display + "\r\nSYSTÈME :\r\nAucune.\r\n\r\nAWAYMODE :\r\nAucune.\r\n";
}

// The line end is part of the entry, so entries can be joined with + and stay one to a line.
std::string Process(const std::string& image) { return "[PROCESS] " + image + "\r\n"; }
// The kind in brackets differs from the English one, so a match on the word PROCESS would miss
// both the checker's entry and Dozwell's.
std::string Processus(const std::string& image) { return "[PROCESSUS] " + image + "\r\n"; }

TEST(PowerRequestsTest, ReadsSectionsEntriesAndReasons) {
    const PowerRequests requests = ParsePowerRequests(Sample);
    // Two sections with entries and four with "None." make six: an empty section is still listed,
    // which the at() calls at the end of this test rely on.
    ASSERT_EQ(requests.size(), 6u);
    // An ASSERT, because indexing [0] into an empty list would be undefined.
    ASSERT_EQ(requests.at("DISPLAY").size(), 1u);
    EXPECT_EQ(requests.at("DISPLAY")[0].kind, "PROCESS");
    EXPECT_EQ(requests.at("DISPLAY")[0].name, Dozwell);
    const auto& system = requests.at("SYSTEM");
    // Four lines under SYSTEM make two entries: a line without a kind in brackets belongs to the
    // entry above it.
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[0].kind, "DRIVER");
    EXPECT_EQ(system[0].details, std::vector<std::string>{"An audio stream is currently in use."});
    EXPECT_EQ(system[1].name, "\\Device\\HarddiskVolume3\\Program Files\\Player\\player.exe");
    // The second reason goes to player.exe and not to the driver, so reasons are gathered afresh
    // for each entry.
    EXPECT_EQ(system[1].details, std::vector<std::string>{"Video Wake Lock"});
    // "None." must give neither an entry nor a reason; read as an entry it would make these lists
    // one long.
    for (const char* empty : {"AWAYMODE", "EXECUTION", "PERFBOOST", "ACTIVELOCKSCREEN"})
        EXPECT_TRUE(requests.at(empty).empty()) << empty;
}

// A reason line that ends with a colon is not a section: sections start a block.
TEST(PowerRequestsTest, AReasonLineWithAColonIsNoSection) {
    const PowerRequests requests = ParsePowerRequests("DISPLAY:\r\n[DRIVER] Audio\r\nIn use by:\r\n" +
                                                      Process(Dozwell) + "\r\nSYSTEM:\r\nNone.\r\n");
    // If a closing colon were enough, there would be three sections, and Dozwell's entry would be
    // filed under "In use by" instead of DISPLAY.
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_EQ(requests.at("DISPLAY").size(), 2u);
    EXPECT_EQ(requests.at("DISPLAY")[0].details, std::vector<std::string>{"In use by:"});
    EXPECT_EQ(requests.at("DISPLAY")[1].name, Dozwell);
}

TEST(PowerRequestsTest, FindsDozwellsDisplayRequestByTheCheckersOwn) {
    struct Case {
        const char* what;
        std::string output;
        // Designated initialisers must follow the order of the members, so a row that sets its own
        // image does so between output and request.
        std::string image = Dozwell;
        Request request;
    };
    // Where the checker's entry is in two sections, either may be the display one. With Dozwell in
    // just one of them the answer depends on which, so it is Unknown; with Dozwell in both it is
    // Held either way. NotHeld needs the checker's own entry to have been found: without it, a
    // missing Dozwell proves nothing.
    const Case cases[] = {
        {.what = "held", .output = Answer(Process(Checker) + Process(Dozwell)), .request = Request::Held},
        {.what = "case ignored",
         .output = Answer(Process(Checker) + Process(Dozwell)),
         .image = "\\device\\harddiskvolume3\\USERS\\ann\\tools\\dozwell.EXE",
         .request = Request::Held},
        {.what = "line ends without CR",
         .output = "DISPLAY:\n[PROCESS] " + Checker + "\n[PROCESS] " + Dozwell + "\n\nSYSTEM:\nNone.\n",
         .request = Request::Held},
        {.what = "not held", .output = Answer(Process(Checker)), .request = Request::NotHeld},
        {.what = "only in another section",
         .output = Answer(Process(Checker), Process(Dozwell)),
         .request = Request::NotHeld},
        {.what = "the same name in another folder",
         .output = Answer(Process(Checker) + Process("\\Device\\HarddiskVolume3\\Users\\Bob\\Tools\\Dozwell.exe")),
         .request = Request::NotHeld},
        {.what = "the same folders on another volume",
         .output = Answer(Process(Checker) + Process("\\Device\\HarddiskVolume4\\Users\\Ann\\Tools\\Dozwell.exe")),
         .request = Request::NotHeld},
        {.what = "named only in a reason line",
         .output = Answer(Process(Checker) + "[DRIVER] Audio\r\n" + Dozwell + "\r\n"),
         .request = Request::NotHeld},
        {.what = "translated, held",
         .output = Translated(Processus(Checker) + Processus(Dozwell)),
         .request = Request::Held},
        {.what = "translated, not held", .output = Translated(Processus(Checker)), .request = Request::NotHeld},
        {.what = "a native path outside ASCII",
         .output = Answer(Process(Checker) + Process("\\Device\\HarddiskVolume3\\Users\\Zoë\\Dozwell.exe")),
         .image = "\\Device\\HarddiskVolume3\\Users\\Zoë\\Dozwell.exe",
         .request = Request::Held},
        {.what = "a letter outside ASCII differs",
         .output = Answer(Process(Checker) + Process("\\Device\\HarddiskVolume3\\Users\\Zoë\\Dozwell.exe")),
         .image = "\\Device\\HarddiskVolume3\\Users\\Zoe\\Dozwell.exe",
         .request = Request::NotHeld},
        {.what = "the checker's own request missing", .output = Answer(Process(Dozwell)), .request = Request::Unknown},
        {.what = "the own request read from the wrong code page, Dozwell's there",
         .output = Answer(Process("\\Device\\HarddiskVolume3\\Users\\Zo\x89\\dozwell-check.exe") + Process(Dozwell)),
         .request = Request::Unknown},
        {.what = "the own request in two sections, Dozwell's in one",
         .output = Answer(Process(Checker) + Process(Dozwell), Process(Checker)),
         .request = Request::Unknown},
        {.what = "the own request in two sections, Dozwell's in both",
         .output = Answer(Process(Checker) + Process(Dozwell), Process(Checker) + Process(Dozwell)),
         .request = Request::Held},
        {.what = "refused without administrator rights",
         .output = "This command requires administrator privileges and must be run from an elevated command "
                   "prompt.\r\n",
         .request = Request::Unknown},
        {.what = "entries before any section",
         .output = Process(Checker) + Process(Dozwell) + "\r\nDISPLAY:\r\nNone.\r\n",
         .request = Request::Unknown},
        {.what = "no image asked for", .output = Answer(Process(Checker)), .image = "", .request = Request::Unknown},
    };
    for (const auto& c : cases) {
        const RequestAnswer answer = FindDisplayRequest(c.output, Checker, c.image);
        // An EXPECT, so that a failing row does not keep the later ones from running; the row's
        // text tells which it was.
        EXPECT_EQ(answer.request, c.request) << c.what;
        // A reason is given exactly when the answer is Unknown. For such a row both sides are
        // false; for Held and NotHeld both are true, so a reason given beside a definite answer
        // fails as well.
        EXPECT_EQ(answer.why.empty(), c.request != Request::Unknown) << c.what << ": " << answer.why;
    }
}

}  // namespace
