// Reading `powercfg /requests`: which image holds a request in which
// section, from output written as the command prints it.
#include "tools/check/PowerRequests.h"

#include <gtest/gtest.h>

#include <string>

using namespace check;

namespace {

const std::string Dozwell = "\\Device\\HarddiskVolume3\\Users\\Ann\\Tools\\Dozwell.exe";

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

const std::string NoneAnywhere =
    "DISPLAY:\r\nNone.\r\n\r\nSYSTEM:\r\nNone.\r\n\r\nAWAYMODE:\r\nNone.\r\n\r\n"
    "EXECUTION:\r\nNone.\r\n\r\nPERFBOOST:\r\nNone.\r\n\r\nACTIVELOCKSCREEN:\r\nNone.\r\n";

TEST(PowerRequestsTest, ReadsSectionsEntriesAndReasons) {
    const PowerRequests requests = ParsePowerRequests(Sample);
    ASSERT_EQ(requests.size(), 6u);
    ASSERT_EQ(requests.at("DISPLAY").size(), 1u);
    EXPECT_EQ(requests.at("DISPLAY")[0].kind, "PROCESS");
    EXPECT_EQ(requests.at("DISPLAY")[0].name, Dozwell);
    const auto& system = requests.at("SYSTEM");
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[0].kind, "DRIVER");
    EXPECT_EQ(system[0].details, std::vector<std::string>{"An audio stream is currently in use."});
    EXPECT_EQ(system[1].name, "\\Device\\HarddiskVolume3\\Program Files\\Player\\player.exe");
    EXPECT_EQ(system[1].details, std::vector<std::string>{"Video Wake Lock"});
    for (const char* empty : {"AWAYMODE", "EXECUTION", "PERFBOOST", "ACTIVELOCKSCREEN"})
        EXPECT_TRUE(requests.at(empty).empty()) << empty;
}

TEST(PowerRequestsTest, FindsTheProcessRequestOfExactlyThatImage) {
    struct Case {
        const char* what;
        std::string output;
        const char* section;
        std::string image;
        bool found;
    };
    const Case cases[] = {
        {"held", Sample, "DISPLAY", Dozwell, true},
        {"case ignored", Sample, "DISPLAY", "\\device\\harddiskvolume3\\USERS\\ann\\tools\\dozwell.EXE", true},
        {"line ends without CR", "DISPLAY:\n[PROCESS] " + Dozwell + "\n\nSYSTEM:\nNone.\n", "DISPLAY", Dozwell, true},
        {"in no section", NoneAnywhere, "DISPLAY", Dozwell, false},
        {"another section's", "DISPLAY:\r\nNone.\r\n\r\nSYSTEM:\r\n[PROCESS] " + Dozwell + "\r\n", "DISPLAY", Dozwell,
         false},
        {"the same name in another folder", Sample, "DISPLAY",
         "\\Device\\HarddiskVolume3\\Users\\Bob\\Tools\\Dozwell.exe", false},
        {"the same folders on another volume", Sample, "DISPLAY",
         "\\Device\\HarddiskVolume4\\Users\\Ann\\Tools\\Dozwell.exe", false},
        {"not a process's request", "DISPLAY:\r\n[SERVICE] " + Dozwell + "\r\n", "DISPLAY", Dozwell, false},
        {"named only in a reason line", "DISPLAY:\r\n[DRIVER] Audio\r\n" + Dozwell + "\r\n", "DISPLAY", Dozwell, false},
        {"an entry before any section", "[PROCESS] " + Dozwell + "\r\nDISPLAY:\r\nNone.\r\n", "DISPLAY", Dozwell,
         false},
        {"refused without administrator rights",
         "This command requires administrator privileges and must be run from an elevated command prompt.\r\n",
         "DISPLAY", Dozwell, false},
        {"no image asked for", Sample, "DISPLAY", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasProcessRequest(ParsePowerRequests(c.output), c.section, c.image), c.found) << c.what;
}

TEST(PowerRequestsTest, DevicePathOfAnImage) {
    struct Case {
        const char* path;
        const char* device;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Users\\Ann\\Tools\\Dozwell.exe", "\\Device\\HarddiskVolume3", Dozwell.c_str()},
        {"Z:\\Dozwell.exe", "\\Device\\HarddiskVolume2", "\\Device\\HarddiskVolume2\\Dozwell.exe"},
        {"\\\\server\\share\\Dozwell.exe", "", "\\Device\\Mup\\server\\share\\Dozwell.exe"},
        {"C:\\Dozwell.exe", "", ""},
        {"Dozwell.exe", "\\Device\\HarddiskVolume3", ""},
        {"C:Dozwell.exe", "\\Device\\HarddiskVolume3", ""},
        {"\\\\?\\C:\\Dozwell.exe", "\\Device\\HarddiskVolume3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DevicePath(c.path, c.device), c.expected) << c.path;
}

}  // namespace
