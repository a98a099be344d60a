// The checker's restore list: the first state of each thing is the one put
// back, whatever the checker did to it later, and the steps come once.
#include "tools/check/RestoreList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace check;

namespace {

const std::string Desktop = "Control Panel\\Desktop";
const std::string Settings = "Software\\Vantorell\\Dozwell";

RegistryValue Text(const std::string& name, const std::string& text) {
    return {name, 1, std::vector<std::uint8_t>(text.begin(), text.end())};
}

RegistryValue Number(const std::string& name, std::uint8_t low) { return {name, 0, {low, 0, 0, 0}}; }

TEST(RestoreListTest, TheFirstStateOfAThingIsTheOnePutBack) {
    struct Case {
        const char* what;
        Saved first;
        Saved later;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a value that existed",
         SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr")},
         SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         {WriteValue{Desktop, Text("SCRNSAVE.EXE", "mine.scr")}}},
        {"a value that did not",
         SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "scrnsave.scr")},
         {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {"names compare without case",
         SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         SavedValue{"control panel\\DESKTOP", "scrnsave.exe", Text("scrnsave.exe", "scrnsave.scr")},
         {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {"a key that did not exist",
         SavedKey{Settings, std::nullopt},
         SavedKey{Settings, std::vector{Number("Now", 0)}},
         {DeleteKey{Settings}}},
        {"a key with values: cleared, then each written in its order",
         SavedKey{Settings, std::vector{Number("Never", 2), Number("Now", 1)}},
         SavedKey{Settings, std::vector{Number("Now", 0)}},
         {ClearKey{Settings}, WriteValue{Settings, Number("Never", 2)}, WriteValue{Settings, Number("Now", 1)}}},
        {"an empty key stays, empty",
         SavedKey{Settings, std::vector<RegistryValue>{}},
         SavedKey{Settings, std::nullopt},
         {ClearKey{Settings}}},
        {"the flag", SavedFlag{false}, SavedFlag{true}, {SetFlag{false}}},
        {"the cursor", SavedCursor{12, 34}, SavedCursor{0, 0}, {SetCursor{12, 34}}},
    };
    for (const auto& c : cases) {
        RestoreList list;
        EXPECT_TRUE(list.Remember(c.first)) << c.what;
        EXPECT_FALSE(list.Remember(c.later)) << c.what;
        EXPECT_EQ(list.TakeSteps(), c.steps) << c.what;
    }
}

TEST(RestoreListTest, PutsBackTheLastRememberedFirst) {
    RestoreList list;
    list.Remember(SavedCursor{5, 6});
    list.Remember(SavedFlag{true});
    list.Remember(SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt});
    // A value of another key, or another value of the same key, is another thing.
    list.Remember(SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1")});
    list.Remember(SavedValue{Settings, "SCRNSAVE.EXE", std::nullopt});
    list.Remember(SavedKey{Desktop, std::nullopt});
    const std::vector<Step> expected = {
        DeleteKey{Desktop},
        DeleteValue{Settings, "SCRNSAVE.EXE"},
        WriteValue{Desktop, Text("ScreenSaverIsSecure", "1")},
        DeleteValue{Desktop, "SCRNSAVE.EXE"},
        SetFlag{true},
        SetCursor{5, 6},
    };
    EXPECT_EQ(list.TakeSteps(), expected);
}

// The normal end and a Ctrl+C may both ask for the steps: the second gets
// none, and what is remembered after that is a new first state.
TEST(RestoreListTest, GivesItsStepsOnce) {
    RestoreList list;
    list.Remember(SavedFlag{true});
    EXPECT_EQ(list.TakeSteps().size(), 1u);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.TakeSteps().empty());
    EXPECT_TRUE(list.Remember(SavedFlag{false}));
    EXPECT_EQ(list.TakeSteps(), std::vector<Step>{SetFlag{false}});
}

}  // namespace
