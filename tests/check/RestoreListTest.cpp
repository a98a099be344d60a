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

std::vector<Step> StepsOfAll(RestoreList& list) {
    std::vector<Step> steps;
    for (const auto& saved : list.Take())
        for (const auto& step : StepsOf(saved)) steps.push_back(step);
    return steps;
}

TEST(RestoreListTest, TheFirstStateOfAThingIsTheOnePutBack) {
    struct Case {
        const char* what;
        Saved first;
        Saved later;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {.what = "a value that existed",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr")},
         .later = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         .steps = {WriteValue{Desktop, Text("SCRNSAVE.EXE", "mine.scr")}}},
        {.what = "a value that did not",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         .later = SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "scrnsave.scr")},
         .steps = {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {.what = "names compare without case",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt},
         .later = SavedValue{"control panel\\DESKTOP", "scrnsave.exe", Text("scrnsave.exe", "scrnsave.scr")},
         .steps = {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {.what = "a key that did not exist",
         .first = SavedKey{Settings, std::nullopt},
         .later = SavedKey{Settings, std::vector{Number("Now", 0)}},
         .steps = {DeleteKey{Settings}}},
        {.what = "a key with values: cleared, then each written in its order",
         .first = SavedKey{Settings, std::vector{Number("Never", 2), Number("Now", 1)}},
         .later = SavedKey{Settings, std::vector{Number("Now", 0)}},
         .steps = {ClearKey{Settings}, WriteValue{Settings, Number("Never", 2)},
                   WriteValue{Settings, Number("Now", 1)}}},
        {.what = "an empty key stays, empty",
         .first = SavedKey{Settings, std::vector<RegistryValue>{}},
         .later = SavedKey{Settings, std::nullopt},
         .steps = {ClearKey{Settings}}},
        {.what = "the flag", .first = SavedFlag{false}, .later = SavedFlag{true}, .steps = {SetFlag{false}}},
        {.what = "the live lock", .first = SavedLock{true}, .later = SavedLock{false}, .steps = {SetLock{true}}},
        {.what = "the cursor", .first = SavedCursor{12, 34}, .later = SavedCursor{0, 0}, .steps = {SetCursor{12, 34}}},
        {.what = "Explorer", .first = SavedShell{}, .later = SavedShell{}, .steps = {StartShell{}}},
    };
    for (const auto& c : cases) {
        RestoreList list;
        EXPECT_TRUE(list.Remember(c.first)) << c.what;
        EXPECT_FALSE(list.Remember(c.later)) << c.what;
        EXPECT_EQ(StepsOfAll(list), c.steps) << c.what;
    }
}

// A key the checker creates goes after the values in it, and a parent it
// creates for it after the key.
TEST(RestoreListTest, PutsBackTheLastRememberedFirst) {
    RestoreList list;
    list.Remember(SavedCursor{5, 6});
    list.Remember(SavedFlag{true});
    list.Remember(SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt});
    // A value of another key, or another value of the same key, is another thing.
    list.Remember(SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1")});
    list.Remember(SavedValue{Settings, "SCRNSAVE.EXE", std::nullopt});
    list.Remember(SavedKey{"Software\\Vantorell", std::nullopt});
    list.Remember(SavedKey{Settings, std::nullopt});
    const std::vector<Step> expected = {
        DeleteKey{Settings},
        DeleteKey{"Software\\Vantorell"},
        DeleteValue{Settings, "SCRNSAVE.EXE"},
        WriteValue{Desktop, Text("ScreenSaverIsSecure", "1")},
        DeleteValue{Desktop, "SCRNSAVE.EXE"},
        SetFlag{true},
        SetCursor{5, 6},
    };
    EXPECT_EQ(StepsOfAll(list), expected);
}

// The normal end and a Ctrl+C may both ask for the steps: the second gets
// none, and what is remembered after that is a new first state.
TEST(RestoreListTest, GivesItsStepsOnce) {
    RestoreList list;
    list.Remember(SavedFlag{true});
    EXPECT_EQ(list.Take().size(), 1u);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Take().empty());
    EXPECT_TRUE(list.Remember(SavedFlag{false}));
    EXPECT_EQ(StepsOfAll(list), std::vector<Step>{SetFlag{false}});
}

}  // namespace
