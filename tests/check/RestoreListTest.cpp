// The checker's restore list and its put-back rules: the first state of each
// thing is the one put back, whatever the checker did to it later, but only
// while the thing still holds what the checker made it; what was changed
// since the run is the user's and stays.
#include "restore/RestoreList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace check;

namespace {

// Key paths here start below the root key, without its name.
const std::string Desktop = "Control Panel\\Desktop";
const std::string Settings = "Software\\Vantorell\\Dozwell";
// The key directly above Settings. A run that has to create Settings may have to create this one
// first, and each is then a thing of its own in the list.
const std::string Parent = "Software\\Vantorell";

// Type 1 is REG_SZ. The data is the text's bytes and a closing zero, so "mine.scr" takes 9 bytes;
// two values are equal only if name, type and data are.
RegistryValue Text(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return {name, 1, data};
}

// Four bytes, lowest first, but stored as type 0 and not as a DWORD: Number("Now", 2) holds 2, 0,
// 0, 0.
RegistryValue Number(const std::string& name, std::uint8_t low) { return {name, 0, {low, 0, 0, 0}}; }

// What the registry holds now, as one key's values, or none.
struct Now {
    // A key that is not in the map does not exist; one mapped to {} exists and is empty. The rules
    // treat the two differently, so a row must choose the right one.
    std::map<std::string, KeyContents> keys;

    // Both functions keep a pointer to this Now, so the Registry must not outlive it. A temporary
    // such as Now{}.Reader() works as an argument because it lives until the whole call is done.
    Registry Reader() const {
        return {.value =
                    [this](const std::string& key, const std::string& name) -> std::optional<RegistryValue> {
                        // This lookup, like the one for the value's name, minds case. In the row
                        // about case the plan therefore has to ask with the spelling remembered
                        // first: "control panel\\DESKTOP" would find nothing here.
                        const auto found = keys.find(key);
                        // A missing key and a missing value give the same answer; only the key
                        // function below can tell them apart.
                        if (found == keys.end()) return std::nullopt;
                        for (const auto& value : found->second.values)
                            if (value.name == name) return value;
                        return std::nullopt;
                    },
                .key = [this](const std::string& key) -> std::optional<KeyContents> {
                    const auto found = keys.find(key);
                    if (found == keys.end()) return std::nullopt;
                    // A copy of the values and of the mark for subkeys, so a caller cannot change
                    // what the row set up.
                    return found->second;
                }};
    }
};

TEST(RestoreListTest, TheFirstStateOfAThingIsTheOnePutBack) {
    struct Case {
        const char* what;
        Saved first;
        Saved later;
        Now now;  // as the checker left it
        // Compared in order as well as content: a ClearKey after the writes would wipe out what
        // they put back.
        std::vector<Step> steps;
    };
    // A SavedValue holds key, name, the state found and the state the checker left; a SavedKey
    // holds the values found and those written. In the first row "mine.scr" was found, "b.scr"
    // written and the value then removed. The list keeps "mine.scr" as found and none as left,
    // which matches the empty key, so "mine.scr" is written back. For a key, std::nullopt as the
    // state found means it did not exist and is deleted, while an empty vector means it was there
    // and is just cleared.
    const Case cases[] = {
        {.what = "a value that existed",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr"), Text("SCRNSAVE.EXE", "b.scr")},
         .later = SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "b.scr"), std::nullopt},
         .now = {.keys = {{Desktop, {}}}},
         .steps = {WriteValue{Desktop, Text("SCRNSAVE.EXE", "mine.scr")}}},
        {.what = "a value that did not",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, std::nullopt},
         .later = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, Text("SCRNSAVE.EXE", "scrnsave.scr")},
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "scrnsave.scr")}}}}},
         .steps = {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {.what = "names compare without case",
         .first = SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, std::nullopt},
         .later = SavedValue{"control panel\\DESKTOP", "scrnsave.exe", std::nullopt,
                             Text("scrnsave.exe", "scrnsave.scr")},
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "scrnsave.scr")}}}}},
         .steps = {DeleteValue{Desktop, "SCRNSAVE.EXE"}}},
        {.what = "a key that did not exist",
         .first = SavedKey{Settings, std::nullopt, {Number("Now", 0)}},
         .later = SavedKey{Settings, std::vector{Number("Now", 0)}, {Number("Now", 2)}},
         .now = {.keys = {{Settings, {.values = {Number("Now", 2)}}}}},
         .steps = {DeleteKey{Settings}}},
        {.what = "a key with values: cleared, then each written in its order",
         .first = SavedKey{Settings, std::vector{Number("Never", 2), Number("Now", 1)}, {Number("Now", 0)}},
         .later = SavedKey{Settings, std::vector{Number("Now", 0)}, {Number("Now", 0)}},
         .now = {.keys = {{Settings, {.values = {Number("Now", 0)}}}}},
         .steps = {ClearKey{Settings}, WriteValue{Settings, Number("Never", 2)},
                   WriteValue{Settings, Number("Now", 1)}}},
        {.what = "an empty key stays, empty",
         .first = SavedKey{Settings, std::vector<RegistryValue>{}, {Number("Now", 0)}},
         .later = SavedKey{Settings, std::vector{Number("Now", 0)}, {Number("Now", 0)}},
         .now = {.keys = {{Settings, {.values = {Number("Now", 0)}}}}},
         .steps = {ClearKey{Settings}}},
        {.what = "the flag", .first = SavedFlag{false}, .later = SavedFlag{true}, .now = {}, .steps = {SetFlag{false}}},
        {.what = "the live lock", .first = SavedLock{true}, .later = SavedLock{false}, .now = {}, .steps = {SetLock{true}}},
        {.what = "the cursor",
         .first = SavedCursor{12, 34},
         .later = SavedCursor{0, 0},
         .now = {},
         .steps = {SetCursor{12, 34}}},
        {.what = "Explorer", .first = SavedShell{}, .later = SavedShell{}, .now = {}, .steps = {StartShell{}}},
    };
    for (const auto& c : cases) {
        RestoreList list;
        EXPECT_TRUE(list.Remember(c.first)) << c.what;
        // The result is not checked, as it differs by row: a value whose written state changes
        // gives true, a second flag gives false.
        list.Remember(c.later);
        const auto taken = list.Take();
        // Stops the whole test, since the next line reads taken[0].
        ASSERT_FALSE(taken.empty()) << c.what;
        // True says that this is still the sign-in of the run; without it the flag, the lock, the
        // cursor and Explorer would be left alone. Had the later state been kept as a thing of its
        // own, it would come first in the list and give the wrong step, SetFlag{true} instead of
        // SetFlag{false} in the flag's row.
        const Plan plan = PlanPutBack(taken[0], c.now.Reader(), true);
        EXPECT_EQ(plan.leftAlone, "") << c.what;
        EXPECT_EQ(plan.steps, c.steps) << c.what;
    }
}

// A later state of a thing changes only what the checker wrote; one that
// changes nothing says so, so that the journal is not written again.
TEST(RestoreListTest, ALaterStateKeepsTheFirstAndTakesWhatTheCheckerWrote) {
    RestoreList list;
    const SavedValue first{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr"), Text("SCRNSAVE.EXE", "b.scr")};
    EXPECT_TRUE(list.Remember(first));
    // The state found, "b.scr", is the checker's own work and is ignored; the state written is the
    // one already held, so nothing changes.
    EXPECT_FALSE(list.Remember(SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "b.scr"),
                                          Text("SCRNSAVE.EXE", "b.scr")}));
    // The state written goes from "b.scr" to none, so the list has changed and the journal has to
    // be written again.
    EXPECT_TRUE(list.Remember(SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "b.scr"), std::nullopt}));
    // One item made of two calls: "mine.scr" from the first and the removal from the third.
    EXPECT_EQ(list.Items(),
              (std::vector<Saved>{SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr"), std::nullopt}}));
    EXPECT_TRUE(list.Remember(SavedFlag{false}));
    // A flag holds just the state found, with no record of what was written, so a second one has
    // nothing to add.
    EXPECT_FALSE(list.Remember(SavedFlag{true}));
    EXPECT_EQ(list.Items().back(), Saved{SavedFlag{false}});
}

// A replay days after the run: each thing goes back only while it holds
// what the checker made it; a key the checker made goes only while it holds
// nothing else.
TEST(RestoreListTest, WhatWasChangedSinceTheRunStays) {
    // Found as "mine.scr", left as "scrnsave.scr": a value that holds neither now was changed by
    // someone else.
    const SavedValue chosen{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr"),
                            Text("SCRNSAVE.EXE", "scrnsave.scr")};
    const SavedValue removed{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "mine.scr"), std::nullopt};
    // Did not exist before the run, so putting it back means deleting it, which is allowed only if
    // that loses nothing but the checker's own values.
    const SavedKey made{Settings, std::nullopt, {Number("Now", 0), Number("Never", 3)}};
    // Existed with Now 1 and Kept 9, and was left with Now 0 and Never 3. Putting it back means
    // clearing it and writing the two old values.
    const SavedKey replaced{Settings, std::vector{Number("Now", 1), Number("Kept", 9)},
                            {Number("Now", 0), Number("Never", 3)}};
    // Created without values, so one value or key inside it is enough to make it stay.
    const SavedKey parent{Parent, std::nullopt, {}};
    struct Case {
        const char* what;
        Saved saved;
        Now now;
        std::vector<Step> steps;
        // Part of the reason is enough, so a row can pin the words that matter to it.
        const char* leftAlone;  // in the reason; empty: not left alone
    };
    // There are three outcomes: steps and no reason, where the thing goes back; a reason and no
    // steps, where it is the user's now; and neither, where it already is as it was before the
    // run. A key the checker made is judged value by value, whatever their order: Never 3 alone is
    // still the checker's and the key goes, but Never 2 and Now 1 differ from the Never 3 and Now
    // 0 it wrote, so both are named and the key stays.
    const Case cases[] = {
        {.what = "a value as the checker left it",
         .saved = chosen,
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "scrnsave.scr")}}}}},
         .steps = {WriteValue{Desktop, Text("SCRNSAVE.EXE", "mine.scr")}},
         .leftAlone = ""},
        {.what = "a value the user chose since",
         .saved = chosen,
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "mystify.scr")}}}}},
         .steps = {},
         .leftAlone = "it holds \"mystify.scr\" where the checker left \"scrnsave.scr\": it was changed since"},
        {.what = "a value of the same text and another type",
         .saved = chosen,
         .now = {.keys = {{Desktop, {.values = {{"SCRNSAVE.EXE", 2, Text("", "scrnsave.scr").data}}}}}},
         .steps = {},
         .leftAlone = "changed since"},
        {.what = "a value the user put back as it was",
         .saved = chosen,
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "mine.scr")}}}}},
         .steps = {},
         .leftAlone = ""},
        {.what = "a value the checker removed, as it left it",
         .saved = removed,
         .now = {.keys = {{Desktop, {}}}},
         .steps = {WriteValue{Desktop, Text("SCRNSAVE.EXE", "mine.scr")}},
         .leftAlone = ""},
        {.what = "a value the checker removed and the user chose since",
         .saved = removed,
         .now = {.keys = {{Desktop, {.values = {Text("SCRNSAVE.EXE", "ribbons.scr")}}}}},
         .steps = {},
         .leftAlone = "where the checker left none"},
        {.what = "a key the checker made, holding what it wrote, in another order",
         .saved = made,
         .now = {.keys = {{Settings, {.values = {Number("Never", 3), Number("Now", 0)}}}}},
         .steps = {DeleteKey{Settings}},
         .leftAlone = ""},
        {.what = "a key the checker made, holding part of what it wrote",
         .saved = made,
         .now = {.keys = {{Settings, {.values = {Number("Never", 3)}}}}},
         .steps = {DeleteKey{Settings}},
         .leftAlone = ""},
        {.what = "a key the checker made, which the user filled since",
         .saved = made,
         .now = {.keys = {{Settings, {.values = {Number("Never", 3), Number("Now", 0), Number("CornerSize", 9)}}}}},
         .steps = {},
         .leftAlone = "holds values now that the checker did not write (CornerSize)"},
        {.what = "a key the checker made, set up since with other values under the same names",
         .saved = made,
         .now = {.keys = {{Settings, {.values = {Number("Never", 2), Number("Now", 1)}}}}},
         .steps = {},
         .leftAlone = "did not write (Never, Now)"},
        {.what = "a key the checker made, with a key inside it now",
         .saved = made,
         .now = {.keys = {{Settings, {.values = {Number("Now", 0)}, .subkeys = true}}}},
         .steps = {},
         .leftAlone = "holds keys now"},
        {.what = "a key the checker made, gone since", .saved = made, .now = {}, .steps = {}, .leftAlone = ""},
        {.what = "the parent the checker made, empty again", .saved = parent, .now = {.keys = {{Parent, {}}}},
         .steps = {DeleteKey{Parent}}, .leftAlone = ""},
        {.what = "the parent the checker made, holding a key the user filled",
         .saved = parent,
         .now = {.keys = {{Parent, {.values = {}, .subkeys = true}}}},
         .steps = {},
         .leftAlone = "holds keys now"},
        {.what = "a key as the checker left it",
         .saved = replaced,
         .now = {.keys = {{Settings, {.values = {Number("Never", 3), Number("Now", 0)}}}}},
         .steps = {ClearKey{Settings}, WriteValue{Settings, Number("Now", 1)}, WriteValue{Settings, Number("Kept", 9)}},
         .leftAlone = ""},
        {.what = "a key the user set up again since",
         .saved = replaced,
         .now = {.keys = {{Settings, {.values = {Number("Never", 3), Number("Now", 2)}}}}},
         .steps = {},
         .leftAlone = "it holds other values than the checker wrote"},
        {.what = "a key the user removed since", .saved = replaced, .now = {}, .steps = {},
         .leftAlone = "it was removed since"},
        {.what = "a key as it was",
         .saved = replaced,
         .now = {.keys = {{Settings, {.values = {Number("Kept", 9), Number("Now", 1)}}}}},
         .steps = {},
         .leftAlone = ""},
    };
    for (const auto& c : cases) {
        // False says that the sign-in of the run is over. Registry values and keys outlast a
        // sign-in, so their steps must be the same as they would be within it.
        const Plan plan = PlanPutBack(c.saved, c.now.Reader(), false);
        EXPECT_EQ(plan.steps, c.steps) << c.what;
        // The empty case needs its own branch: a search for an empty text succeeds in whatever
        // text it is given, so the check below would let an unwanted reason pass.
        if (*c.leftAlone == '\0') {
            EXPECT_EQ(plan.leftAlone, "") << c.what;
        } else {
            EXPECT_NE(plan.leftAlone.find(c.leftAlone), std::string::npos) << c.what << ": " << plan.leftAlone;
        }
    }
}

// The flag, the live lock, the cursor and Explorer belong to the sign-in the
// run was in: a later sign-in has them afresh from Windows.
TEST(RestoreListTest, ASessionsOwnThingsGoBackOnlyInThatSession) {
    // The step repeats the saved state itself, because there is no record of what the checker made
    // of these things to compare with.
    const struct {
        Saved saved;
        Step step;
    } session[] = {{SavedFlag{true}, SetFlag{true}},
                   {SavedLock{true}, SetLock{true}},
                   {SavedCursor{3, 4}, SetCursor{3, 4}},
                   {SavedShell{}, StartShell{}}};
    for (const auto& [saved, step] : session) {
        // An empty registry is enough here, as these four are not registry values or keys.
        EXPECT_EQ(PlanPutBack(saved, Now{}.Reader(), true).steps, std::vector<Step>{step}) << Describe(saved);
        const Plan later = PlanPutBack(saved, Now{}.Reader(), false);
        EXPECT_TRUE(later.steps.empty()) << Describe(saved);
        // The thing is not dropped in silence: the plan has to say why it did nothing.
        EXPECT_NE(later.leftAlone.find("belongs to the sign-in the run was in"), std::string::npos) << Describe(saved);
    }
}

TEST(RestoreListTest, ShowsAValueAsAUserReadsIt) {
    EXPECT_EQ(Shown(std::nullopt), "none");
    // The closing zero that Text adds is not shown.
    EXPECT_EQ(Shown(Text("SCRNSAVE.EXE", "C:\\a.scr")), "\"C:\\a.scr\"");
    // Type 4 is REG_DWORD, lowest byte first: 0x2c is 44 and 0x01 counts 256, which makes 300.
    EXPECT_EQ(Shown(RegistryValue{"A", 4, {0x2c, 0x01, 0, 0}}), "300");
    // The same four bytes of another type are not read as a number; only the type and the size are
    // told, so the 2 does not show.
    EXPECT_EQ(Shown(Number("Now", 2)), "a value of type 0 and 4 bytes");
}

// A key the checker creates goes after the values in it, and a parent it
// creates for it after the key.
TEST(RestoreListTest, PutsBackTheLastRememberedFirst) {
    RestoreList list;
    list.Remember(SavedCursor{5, 6});
    list.Remember(SavedFlag{true});
    list.Remember(SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, std::nullopt});
    // A value of another key, or another value of the same key, is another thing.
    list.Remember(SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"), std::nullopt});
    // The same value name as above under another key. If things were told apart by name alone,
    // this one would be lost in the first.
    list.Remember(SavedValue{Settings, "SCRNSAVE.EXE", std::nullopt, std::nullopt});
    // Remembered before the key inside it, in the order the checker creates them. Turned round,
    // Settings is deleted first; the other way the parent would still hold a key and be left
    // alone.
    list.Remember(SavedKey{Parent, std::nullopt, {}});
    list.Remember(SavedKey{Settings, std::nullopt, {}});
    // All seven things, exactly reversed; none was merged with another.
    const std::vector<Saved> expected = {
        SavedKey{Settings, std::nullopt, {}},
        SavedKey{Parent, std::nullopt, {}},
        SavedValue{Settings, "SCRNSAVE.EXE", std::nullopt, std::nullopt},
        SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"), std::nullopt},
        SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, std::nullopt},
        SavedFlag{true},
        SavedCursor{5, 6},
    };
    EXPECT_EQ(list.Take(), expected);
}

// The normal end and a Ctrl+C may both ask for the list: the second gets
// nothing, and what is remembered after that is a new first state.
TEST(RestoreListTest, GivesItsListOnce) {
    RestoreList list;
    list.Remember(SavedFlag{true});
    // Take hands over the list and empties it in one call, so the same steps are not carried out
    // twice.
    EXPECT_EQ(list.Take().size(), 1u);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Take().empty());
    // True, although a flag was remembered before: the list keeps no trace of what it has given
    // away.
    EXPECT_TRUE(list.Remember(SavedFlag{false}));
    // False, the state found after the first Take, and not the true that was already handed over.
    EXPECT_EQ(list.Take(), std::vector<Saved>{SavedFlag{false}});
}

}  // namespace
