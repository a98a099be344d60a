// What the checker may change, and how it says so: values shown with
// their type, numbers read as Windows stores them, the set a journal must
// keep to, the start-up text made from what the run's parts change, and
// the profile values a new sign-in's live settings are made from.
#include "restore/RegistryValue.h"
#include "restore/Things.h"
#include "Values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace check;

namespace {


// Text is quoted, a DWORD is written as a decimal number and other data as hex bytes, each
// followed by its type.
TEST(RegistryValueTest, ShowsAValueWithItsType) {
    EXPECT_EQ(Shown(std::nullopt), "none");
    EXPECT_EQ(Shown(Text("SCRNSAVE.EXE", "C:\\a.scr")), "\"C:\\a.scr\" (REG_SZ)");
    // The same digit as a number and as text: told apart by the type.
    EXPECT_EQ(Shown(RegistryValue{"ScreenSaverIsSecure", RegDword, {0, 0, 0, 0}}), "0 (REG_DWORD)");
    EXPECT_EQ(Shown(Text("ScreenSaverIsSecure", "0")), "\"0\" (REG_SZ)");
    // The low byte comes first: 0x2c is 44, and 0x01 in the second place adds 256, which makes
    // 300.
    EXPECT_EQ(Shown(RegistryValue{"A", RegDword, {0x2c, 0x01, 0, 0}}), "300 (REG_DWORD)");
    // Dozwell's own settings: four bytes without a type.
    EXPECT_EQ(Shown(RegistryValue{"Now", RegNone, {2, 0, 0, 0}}), "02 00 00 00 (REG_NONE)");
    // A value that exists but is empty must not read like a missing one, which is shown as "none".
    EXPECT_EQ(Shown(RegistryValue{"A", 3, {}}), "no data (REG_BINARY)");
    // Long data is given by its length only, whereas the four bytes above are written out.
    EXPECT_EQ(Shown(RegistryValue{"A", 3, std::vector<std::uint8_t>(40, 7)}), "40 bytes (REG_BINARY)");
    // A type without a known name keeps its number, so the text still tells it from other types.
    EXPECT_EQ(Shown(RegistryValue{"A", 42, {1}}), "01 (type 42)");
}

// A value that can't be read gives no number, not 0, because 0 is a real setting that means off.
TEST(RegistryValueTest, StoredNumbersAsTextOrDword) {
    struct Case {
        const char* what;
        std::optional<RegistryValue> value;
        std::optional<std::int64_t> number;
    };
    // The types are raw numbers here: 1 is REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY and 4 REG_DWORD.
    // 58 02 is 0x0258, or 600. The DWORD cut short and the binary value both begin with a byte of
    // 1 and still give nothing: a DWORD needs its four bytes, and binary data isn't read as a
    // number even when it has them.
    const Case cases[] = {
        {.what = "REG_SZ 0", .value = RegistryValue{"ScreenSaveActive", 1, {'0', 0}}, .number = 0},
        {.what = "REG_SZ 1 without its NUL", .value = RegistryValue{"ScreenSaverIsSecure", 1, {'1'}}, .number = 1},
        {.what = "REG_SZ with spaces", .value = RegistryValue{"A", 1, {' ', '6', '0', '0', ' ', 0}}, .number = 600},
        {.what = "REG_EXPAND_SZ", .value = RegistryValue{"A", 2, {'1', 0}}, .number = 1},
        {.what = "REG_DWORD 0", .value = RegistryValue{"ScreenSaveActive", 4, {0, 0, 0, 0}}, .number = 0},
        {.what = "REG_DWORD 1", .value = RegistryValue{"ScreenSaverIsSecure", 4, {1, 0, 0, 0}}, .number = 1},
        {.what = "REG_DWORD 600", .value = RegistryValue{"A", 4, {0x58, 0x02, 0, 0}}, .number = 600},
        {.what = "REG_DWORD cut short", .value = RegistryValue{"A", 4, {1, 0}}, .number = std::nullopt},
        {.what = "text that is no number", .value = RegistryValue{"A", 1, {'o', 'n', 0}}, .number = std::nullopt},
        {.what = "empty text", .value = RegistryValue{"A", 1, {0}}, .number = std::nullopt},
        {.what = "binary", .value = RegistryValue{"A", 3, {1, 0, 0, 0}}, .number = std::nullopt},
        {.what = "none", .value = std::nullopt, .number = std::nullopt},
    };
    // Both sides are optionals, so a result of 0 doesn't pass for no number, nor the other way
    // round.
    for (const auto& c : cases) EXPECT_EQ(StoredNumber(c.value), c.number) << c.what;
}

// Key and name must both match for a value, and no target means that the thing isn't the checker's
// to touch.
TEST(ThingsTest, OnlyWhatTheCheckerChangesIsOneOfItsThings) {
    struct Case {
        const char* what;
        Saved saved;
        std::optional<Target> target;
    };
    // The near misses matter as much as the matches. The settings key and the one directly above
    // it are accepted, but not the next one up or a key inside. The desktop key is refused as a
    // whole though three of its values are accepted, while the RunOnce key is accepted as a whole.
    // The lock and the on/off setting each have two targets, one for the profile value and one for
    // the live setting.
    const Case cases[] = {
        {"the screen saver chosen", SavedValue{DesktopKey, "SCRNSAVE.EXE", {}, {}, {}}, Target::ScreenSaverChosen},
        {"names without case", SavedValue{"control panel\\DESKTOP", "scrnsave.exe", {}, {}, {}},
         Target::ScreenSaverChosen},
        {"the lock", SavedValue{DesktopKey, "ScreenSaverIsSecure", {}, {}, {}}, Target::ScreenSaverIsSecure},
        {"the on/off setting", SavedValue{DesktopKey, "ScreenSaveActive", {}, {}, {}}, Target::ScreenSaveActive},
        {"another value of the same key", SavedValue{DesktopKey, "Wallpaper", {}, {}, {}}, std::nullopt},
        {"a value of the Run key",
         SavedValue{"Software\\Microsoft\\Windows\\CurrentVersion\\Run", "dozwell-check", {}, {}, {}}, std::nullopt},
        {"the RunOnce entry", SavedValue{RunOnceKey, "!dozwell-check", {}, {}, {}}, Target::PutBackEntry},
        {"a RunOnce entry without the \"!\"", SavedValue{RunOnceKey, "dozwell-check", {}, {}, {}}, std::nullopt},
        {"the RunOnce key", SavedKey{RunOnceKey, {}, {}, {}}, Target::PutBackEntry},
        {"Dozwell's settings key", SavedKey{SettingsKey, {}, {}, {}}, Target::SettingsKey},
        {"the key above it", SavedKey{"Software\\Vantorell", {}, {}, {}}, Target::SettingsKey},
        {"the key above that", SavedKey{"Software", {}, {}, {}}, std::nullopt},
        {"the screen saver's key as a whole", SavedKey{DesktopKey, {}, {}, {}}, std::nullopt},
        {"a key inside the settings key", SavedKey{"Software\\Vantorell\\Dozwell\\More", {}, {}, {}}, std::nullopt},
        {"the flag", SavedFlag{}, Target::LiveFlag},
        {"the lock", SavedLock{}, Target::LiveLock},
        {"the cursor", SavedCursor{}, Target::Cursor},
        {"Explorer", SavedShell{}, Target::Shell},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetOf(c.saved), c.target) << c.what;
}

// The parts' own lists, as the run gathers them: each thing once, in the
// table's order, with each of its ways once.
TEST(ThingsTest, TheStartUpTextIsMadeFromWhatTheRunsPartsChange) {
    // These three have no way given. The live flag gets one from a later part, and the pointer
    // never does, so its line ends without a colon.
    const std::vector<Planned> session = {{Target::PutBackEntry, {}}, {Target::LiveFlag, {}}, {Target::Cursor, {}}};
    const std::vector<Planned> rest = {
        {Target::SettingsKey, "a first start's settings"}, {Target::LiveFlag, "on"}, {Target::Cursor, {}}};
    std::vector<Planned> run = session;
    // The same three entries go in three times, to show that neither a thing nor a way is repeated
    // in the text.
    for (int part = 0; part < 3; ++part) run.insert(run.end(), rest.begin(), rest.end());
    run.push_back({Target::ScreenSaverChosen, "Blank, for sleep-now"});
    run.push_back({Target::LiveLock, "off, for sleep-now"});
    // The screen saver comes up a second time with another way, after the lock. Both ways must end
    // up on one line, joined by a semicolon in the order they were added.
    run.push_back({Target::ScreenSaverChosen, "none, for no-saver"});
    const std::vector<std::string> lines = WhatTheRunChanges(run);
    // Three session entries, nine from the parts and three more make fifteen, which come down to
    // six different things. This has to be an ASSERT, since the lines below index into the list
    // and would read past its end if it were shorter.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              "Dozwell's settings key, HKEY_CURRENT_USER\\Software\\Vantorell\\Dozwell (with the key above it, removed "
              "again if the checker made it): a first start's settings");
    EXPECT_EQ(lines[1],
              "the screen saver chosen, HKEY_CURRENT_USER\\Control Panel\\Desktop SCRNSAVE.EXE: Blank, for sleep-now; "
              "none, for no-saver");
    // Only the first 35 characters are compared, so the rest of this line, its way included, is
    // left open.
    EXPECT_EQ(lines[2].substr(0, 35), "the screen saver's lock on resume f");
    EXPECT_EQ(lines[3], "the screen saver's on/off setting for this sign-in (SPI_SETSCREENSAVEACTIVE): on");
    EXPECT_EQ(lines[4], "the mouse pointer's position");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the line begins with this text. The entry was planned first and is listed last, which
    // shows that the table's order decides.
    EXPECT_EQ(
        lines[5].rfind("a RunOnce entry, HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce "
                       "!dozwell-check (",
                       0),
        0u)
        << lines[5];
    // A run whose parts change nothing but what every run does lists that alone.
    EXPECT_EQ(WhatTheRunChanges(session).size(), 3u);
    // An empty plan gives an empty list, without a line to say that nothing changes.
    EXPECT_TRUE(WhatTheRunChanges({}).empty());
}

// The step is worked out from the value as it was before the checker changed it, since that is
// what the profile holds once it is put back.
TEST(ThingsTest, ANewSignInsLiveSettingsComeFromTheProfileAsPutBack) {
    struct Case {
        const char* name;
        std::optional<RegistryValue> was;
        std::optional<Step> live;
    };
    // The name chooses between the flag and the lock, and the number, as text or DWORD, gives on
    // or off. The SCRNSAVE.EXE row holds a readable "1" and still gives no step, so a number alone
    // isn't enough.
    const Case cases[] = {
        {"ScreenSaveActive", Text("ScreenSaveActive", "1"), PutFlag{true}},
        {"ScreenSaveActive", Text("ScreenSaveActive", "0"), PutFlag{false}},
        {"ScreenSaveActive", RegistryValue{"ScreenSaveActive", RegDword, {0, 0, 0, 0}}, PutFlag{false}},
        {"ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"), PutLock{true}},
        {"ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "0"), PutLock{false}},
        // Put back as none, or as what Windows reads no number in: Windows' own default stands.
        {"ScreenSaverIsSecure", std::nullopt, std::nullopt},
        {"ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "yes"), std::nullopt},
        {"SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "1"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiveStepOf(SavedValue{DesktopKey, c.name, c.was, {}, {}}), c.live) << c.name << " " << Shown(c.was);
    // The value's name and data would do, but the key is another one, so no live setting may
    // follow from it.
    EXPECT_EQ(LiveStepOf(SavedValue{"Software\\Other", "ScreenSaveActive", Text("ScreenSaveActive", "1"), {}, {}}),
              std::nullopt);
}

}  // namespace
