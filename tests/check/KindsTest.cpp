// Each kind of saved thing: the steps of a change, and how it goes back. A
// value or key goes back only while it holds a state that a cut after one
// of its last change's steps can leave; any other is the user's, stays, and
// is told with its type. The sign-in's own things go back only in it.
#include "restore/Kinds.h"
#include "restore/Things.h"
#include "Values.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace check;

namespace {

const std::string Desktop = DesktopKey;
const std::string Settings = SettingsKey;
const std::string Vantorell = "Software\\Vantorell";


// What the registry holds now.
struct Now {
    std::map<std::string, KeyContents> keys;

    Registry Reader() const {
        return {.value = [this](const std::string& key, const std::string& name) -> ValueState {
                    const auto found = keys.find(key);
                    if (found == keys.end()) return std::nullopt;
                    for (const auto& value : found->second.values)
                        if (Folded(value.name) == Folded(name)) return value;
                    return std::nullopt;
                },
                .key = [this](const std::string& key) -> std::optional<KeyContents> {
                    const auto found = keys.find(key);
                    if (found == keys.end()) return std::nullopt;
                    return found->second;
                }};
    }
};

TEST(KindsTest, AKeysChangeDeletesItsValuesThenWritesTheNewOnes) {
    const std::vector<RegistryValue> users = {Number("Now", 2), Number("Kept", 9)};
    const std::vector<RegistryValue> checkers = {Number("Never", 3), Number("Now", 0)};
    struct Case {
        const char* what;
        SavedKey change;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a key that is not there: made, then filled",
         {Settings, std::nullopt, std::nullopt, checkers},
         {MakeKey{Settings}, PutValue{Settings, checkers[0]}, PutValue{Settings, checkers[1]}}},
        {"a key with values",
         {Settings, users, users, checkers},
         {DropValue{Settings, "Now"}, DropValue{Settings, "Kept"}, PutValue{Settings, checkers[0]},
          PutValue{Settings, checkers[1]}}},
        {"a key that holds them already, in another order",
         {Settings, checkers, std::vector{checkers[1], checkers[0]}, checkers},
         {}},
        {"an empty key made",
         {Vantorell, std::nullopt, std::nullopt, std::vector<RegistryValue>{}},
         {MakeKey{Vantorell}}},
        {"a key put back as none", {Settings, std::nullopt, checkers, std::nullopt}, {DropKey{Settings}}},
        {"a key that is not there, put back as none", {Settings, std::nullopt, std::nullopt, std::nullopt}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StepsOf(c.change), c.steps) << c.what;

    // The changes that give a key its values, from what is there now.
    Now now{.keys = {{"Software", {}}}};
    EXPECT_EQ(KeyChanges(Settings, checkers, now.Reader()),
              (std::vector<Saved>{SavedKey{Vantorell, std::nullopt, std::nullopt, std::vector<RegistryValue>{}},
                                  SavedKey{Settings, std::nullopt, std::nullopt, checkers}}));
    now.keys[Vantorell] = {.values = {}, .subkeys = true};
    now.keys[Settings] = {.values = users};
    EXPECT_EQ(KeyChanges(Settings, checkers, now.Reader()),
              (std::vector<Saved>{SavedKey{Settings, users, users, checkers}}));
}

// Put back days after the run: a value or key as one of its last change's
// steps left it goes back; any other state stays, told with its type.
TEST(KindsTest, OnlyAStateTheCheckersStepsLeftGoesBack) {
    const RegistryValue mine = Text("SCRNSAVE.EXE", "mine.scr");
    const RegistryValue blank = Text("SCRNSAVE.EXE", "scrnsave.scr");
    // Blank chosen, then none: the checker's last change was Blank to none.
    const SavedValue chosen{Desktop, "SCRNSAVE.EXE", mine, blank, std::nullopt};
    const std::vector<RegistryValue> users = {Number("Now", 1), Number("Kept", 9)};
    const std::vector<RegistryValue> checkers = {Number("dummy", 3), Number("Never", 3), Number("Now", 0)};
    const SavedKey replaced{Settings, users, users, checkers};
    const SavedKey made{Settings, std::nullopt, std::nullopt, checkers};
    const SavedKey above{Vantorell, std::nullopt, std::nullopt, std::vector<RegistryValue>{}};
    const auto desktop = [](std::vector<RegistryValue> values) {
        return Now{.keys = {{DesktopKey, {.values = values}}}};
    };
    const auto settings = [](std::vector<RegistryValue> values) {
        return Now{.keys = {{SettingsKey, {.values = values}}}};
    };
    struct Case {
        const char* what;
        Saved saved;
        Now now;
        std::optional<Saved> change;  // the put-back's own change
        const char* leftAlone;        // in its reason; empty: not left alone
    };
    const Case cases[] = {
        {"a value as the last change left it", chosen, desktop({}),
         SavedValue{Desktop, "SCRNSAVE.EXE", mine, std::nullopt, mine}, ""},
        {"a value a kill left before the last change's step", chosen, desktop({blank}),
         SavedValue{Desktop, "SCRNSAVE.EXE", mine, blank, mine}, ""},
        {"a value as it was", chosen, desktop({mine}), std::nullopt, ""},
        {"a value the user chose since", chosen, desktop({Text("SCRNSAVE.EXE", "ribbons.scr")}), std::nullopt,
         "it holds \"ribbons.scr\" (REG_SZ) where the checker left none (or \"scrnsave.scr\" (REG_SZ), cut a step "
         "sooner): it was changed since"},
        {"a value of the checker's text and another type", chosen, desktop({{"SCRNSAVE.EXE", RegExpandSz, blank.data}}),
         std::nullopt, "\"scrnsave.scr\" (REG_EXPAND_SZ)"},
        {"a key as the checker left it", replaced, settings(checkers), SavedKey{Settings, users, checkers, users}, ""},
        {"a key a kill left with its first value deleted", replaced, settings({Number("Kept", 9)}),
         SavedKey{Settings, users, std::vector{Number("Kept", 9)}, users}, ""},
        {"a key a kill left empty", replaced, settings({}),
         SavedKey{Settings, users, std::vector<RegistryValue>{}, users}, ""},
        {"a key a kill left with the first of the checker's values", replaced, settings({Number("dummy", 3)}),
         SavedKey{Settings, users, std::vector{Number("dummy", 3)}, users}, ""},
        {"a key as it was, in another order", replaced, settings({users[1], users[0]}), std::nullopt, ""},
        {"a key the user set up since", replaced, settings({Number("Now", 1), Number("CornerSize", 9)}), std::nullopt,
         "it holds values that no step of the checker's wrote (CornerSize 09 00 00 00 (REG_NONE))"},
        {"a key the user emptied of one of the checker's values", replaced,
         settings({Number("dummy", 3), Number("Now", 0)}), std::nullopt, "it lacks values"},
        {"a key the user removed since", replaced, Now{}, std::nullopt, "it was removed since"},
        {"a key the checker made, as it left it", made, settings(checkers),
         SavedKey{Settings, std::nullopt, checkers, std::nullopt}, ""},
        {"a key the checker made, which a kill left empty", made, settings({}),
         SavedKey{Settings, std::nullopt, std::vector<RegistryValue>{}, std::nullopt}, ""},
        {"a key the checker made, which the user filled since", made,
         settings({Number("dummy", 3), Number("Never", 3), Number("Now", 0), Number("CornerSize", 9)}), std::nullopt,
         "the checker made it, and it holds values now that no step of the checker's wrote (CornerSize"},
        {"a key the checker made, with a key inside it now", made,
         Now{.keys = {{SettingsKey, {.values = checkers, .subkeys = true}}}}, std::nullopt,
         "it holds a key now that is not the checker's"},
        {"a key the checker made, gone since", made, Now{}, std::nullopt, ""},
        {"the key above it, made empty", above, Now{.keys = {{"Software\\Vantorell", {}}}},
         SavedKey{Vantorell, std::nullopt, std::vector<RegistryValue>{}, std::nullopt}, ""},
        {"the key above it, holding the user's key", above,
         Now{.keys = {{"Software\\Vantorell", {.values = {}, .subkeys = true}}}}, std::nullopt, "holds a key now"},
    };
    for (const auto& c : cases) {
        const Plan plan = PlanPutBack(c.saved, c.now.Reader(), true);
        EXPECT_EQ(plan.change, c.change) << c.what;
        EXPECT_TRUE(plan.after.empty()) << c.what;
        if (*c.leftAlone == '\0')
            EXPECT_EQ(plan.leftAlone, "") << c.what;
        else
            EXPECT_NE(plan.leftAlone.find(c.leftAlone), std::string::npos) << c.what << ": " << plan.leftAlone;
    }
}

// The flag, the live lock, the cursor and Explorer belong to the sign-in the
// run was in. At a later one Windows has loaded the profile as the run left
// it into the live settings: those follow the profile's values as put back.
TEST(KindsTest, ASignInsOwnThingsGoBackOnlyInIt) {
    const struct {
        Saved saved;
        Step step;
    } own[] = {{SavedFlag{true, false}, PutFlag{true}},
               {SavedLock{true, false}, PutLock{true}},
               {SavedCursor{{3, 4}, {0, 0}}, PutCursor{{3, 4}}},
               {SavedShell{}, StartShell{}}};
    for (const auto& [saved, step] : own) {
        const Plan same = PlanPutBack(saved, Now{}.Reader(), true);
        EXPECT_EQ(same.after, std::vector<Step>{step}) << Named(saved);
        EXPECT_FALSE(same.change) << Named(saved);
        const Plan later = PlanPutBack(saved, Now{}.Reader(), false);
        EXPECT_TRUE(later.after.empty()) << Named(saved);
        EXPECT_NE(later.leftAlone.find("belonged to the sign-in the run was in"), std::string::npos) << Named(saved);
    }
    const SavedValue secure{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"),
                            Text("ScreenSaverIsSecure", "1"), Text("ScreenSaverIsSecure", "0")};
    const Now left{.keys = {{DesktopKey, {.values = {Text("ScreenSaverIsSecure", "0")}}}}};
    EXPECT_TRUE(PlanPutBack(secure, left.Reader(), true).after.empty());
    const Plan later = PlanPutBack(secure, left.Reader(), false);
    EXPECT_TRUE(later.change);
    EXPECT_EQ(later.after, std::vector<Step>{PutLock{true}});
    // Already as it was, as a put-back cut short after the profile left it:
    // the live setting still follows.
    const Now back{.keys = {{DesktopKey, {.values = {Text("ScreenSaverIsSecure", "1")}}}}};
    EXPECT_FALSE(PlanPutBack(secure, back.Reader(), false).change);
    EXPECT_EQ(PlanPutBack(secure, back.Reader(), false).after, std::vector<Step>{PutLock{true}});
    // The user's own, changed since: left as it is, live setting and all.
    const Now theirs{.keys = {{DesktopKey, {.values = {Text("ScreenSaverIsSecure", "2")}}}}};
    EXPECT_TRUE(PlanPutBack(secure, theirs.Reader(), false).after.empty());
}

}  // namespace
