// The restore journal: what it writes reads back the same, a file that is
// not whole is refused, and the checker's order holds: the journal has a
// thing's first state, and what the checker is about to make it, before the
// thing changes; the end of a run removes it; a later put-back does what it
// lists once, and keeps what the user changed since.
#include "restore/Journal.h"
#include "restore/Restorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

using namespace check;

namespace {

const std::string Desktop = "Control Panel\\Desktop";
const std::string Settings = "Software\\Vantorell\\Dozwell";
const std::string Parent = "Software\\Vantorell";
const std::string ThisSignIn = "S-1-5-5-0-81224";
const std::string EarlierSignIn = "S-1-5-5-0-62077";

RegistryValue Text(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return {name, 1, data};
}

RegistryValue Number(const std::string& name, std::uint8_t low) { return {name, 0, {low, 0, 0, 0}}; }

const std::vector<Saved> Everything = {
    SavedCursor{-800, 42},
    SavedFlag{true},
    SavedLock{true},
    SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "C:\\Users\\Zoë\\my saver.scr"),
               Text("SCRNSAVE.EXE", "C:\\Windows\\system32\\scrnsave.scr")},
    SavedValue{Desktop, "ScreenSaveActive", std::nullopt, Text("ScreenSaveActive", "1")},
    SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"), std::nullopt},
    SavedKey{Parent, std::nullopt, {}},
    SavedKey{Settings,
             std::vector<RegistryValue>{{"Now", 4, {2, 0, 0, 0}}, {"odd\tname%\n", 3, {}}, Text("Kept", "kept")},
             {Number("Now", 0), Number("Never", 3)}},
    SavedKey{"Software\\Empty", std::vector<RegistryValue>{}, {}},
    SavedShell{},
};

TEST(JournalTest, ReadsBackWhatItWrote) {
    const Journal journal{.signIn = "S-1-5-5-0-81224 % tab\there", .saved = Everything};
    const auto read = ParseJournal(JournalText(journal));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, journal);
    EXPECT_EQ(ParseJournal(JournalText({})), Journal{});
}

TEST(JournalTest, RefusesWhatIsNotOneWholeJournal) {
    const std::string whole = JournalText({.signIn = ThisSignIn, .saved = Everything});
    const std::string head = "dozwell-check restore journal 2\nsign-in\tS\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {.what = "empty", .text = ""},
        {.what = "cut short", .text = whole.substr(0, whole.size() / 2)},
        {.what = "without its last line", .text = whole.substr(0, whole.rfind("end"))},
        {.what = "another file", .text = "[Desktop]\nSCRNSAVE.EXE=x\n"},
        {.what = "an earlier version's", .text = "dozwell-check restore journal 1\nflag\t1\nend\n"},
        {.what = "without its sign-in", .text = "dozwell-check restore journal 2\nflag\t1\nend\n"},
        {.what = "an unknown line", .text = head + "mystery\t1\nend\n"},
        {.what = "a key with more values than follow", .text = head + "key\tSoftware\\X\t2\t0\nwas\tA\t4\tx00000000\nend\n"},
        {.what = "a key whose written values come first",
         .text = head + "key\tSoftware\\X\t1\t1\nwrote\tA\t4\tx00000000\nwas\tA\t4\tx00000000\nend\n"},
        {.what = "bad hex", .text = head + "value\tK\tN\t1\tx0g\t-\t-\nend\n"},
        {.what = "half a missing value", .text = head + "value\tK\tN\t-\tx00\t-\t-\nend\n"},
        {.what = "a value without what the checker wrote", .text = head + "value\tK\tN\t1\tx00\nend\n"},
        {.what = "a cut escape", .text = head + "value\tK%4\tN\t-\t-\t-\t-\nend\n"},
        {.what = "a flag that is not 0 or 1", .text = head + "flag\tyes\nend\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseJournal(c.text)) << c.what;
}

// The registry as the put-back sees it and changes it, the journal file, and
// the steps carried out, in one list of events.
struct Fixture {
    std::map<std::string, KeyContents> keys;
    std::optional<std::string> file;
    std::vector<std::string> events;
    bool writable = true;
    bool stepsWork = true;

    std::optional<RegistryValue> Value(const std::string& key, const std::string& name) const {
        const auto found = keys.find(key);
        if (found == keys.end()) return std::nullopt;
        for (const auto& value : found->second.values)
            if (value.name == name) return value;
        return std::nullopt;
    }

    void Set(const std::string& key, const RegistryValue& value) {
        auto& values = keys[key].values;
        std::erase_if(values, [&](const RegistryValue& v) { return v.name == value.name; });
        values.push_back(value);
    }

    bool Apply(const Step& step) {
        events.push_back("step");
        if (!stepsWork) return false;
        if (const auto* write = std::get_if<WriteValue>(&step)) Set(write->key, write->value);
        if (const auto* remove = std::get_if<DeleteValue>(&step))
            std::erase_if(keys[remove->key].values, [&](const RegistryValue& v) { return v.name == remove->name; });
        if (const auto* clear = std::get_if<ClearKey>(&step)) keys[clear->key].values.clear();
        if (const auto* drop = std::get_if<DeleteKey>(&step)) {
            keys.erase(drop->key);
            // Its parent holds no key now.
            const std::string parent = drop->key.substr(0, drop->key.rfind('\\'));
            if (keys.count(parent) != 0) keys[parent].subkeys = false;
        }
        return true;
    }

    Restorer Make() {
        return Restorer({.read = [this] { return file; },
                         .write =
                             [this](const std::string& text) {
                                 if (!writable) return false;
                                 file = text;
                                 events.push_back("journal " + std::to_string(ParseJournal(text)->saved.size()));
                                 return true;
                             },
                         .remove =
                             [this] {
                                 file.reset();
                                 events.push_back("journal removed");
                                 return true;
                             }},
                        {.value = [this](const std::string& key, const std::string& name) { return Value(key, name); },
                         .key = [this](const std::string& key) -> std::optional<KeyContents> {
                             const auto found = keys.find(key);
                             if (found == keys.end()) return std::nullopt;
                             return found->second;
                         }},
                        [this](const Step& step) { return Apply(step); }, ThisSignIn);
    }
};

// A change as the checker makes one: its state and what it will write
// remembered first, then made.
void Change(Restorer& restorer, Fixture& fixture, const Saved& before) {
    if (restorer.BeforeChange(before)) fixture.events.push_back("change");
}

TEST(JournalTest, TheJournalHoldsAStateBeforeItsThingChanges) {
    Fixture fixture;
    Restorer restorer = fixture.Make();
    EXPECT_FALSE(restorer.Journaled());
    Change(restorer, fixture, SavedFlag{true});
    EXPECT_TRUE(restorer.Journaled());
    Change(restorer, fixture, SavedFlag{false});  // the checker's own, not the user's
    Change(restorer, fixture, SavedCursor{1, 2});
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"journal 1", "change", "change", "journal 2", "change"}));
    EXPECT_EQ(ParseJournal(*fixture.file),
              (Journal{.signIn = ThisSignIn, .saved = {SavedFlag{true}, SavedCursor{1, 2}}}));

    fixture.events.clear();
    const PutBackResult result = restorer.PutBack();
    EXPECT_EQ(result.putBack, (std::vector<Saved>{SavedCursor{1, 2}, SavedFlag{true}}));
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"step", "step", "journal removed"}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(result.journalGone);
    EXPECT_FALSE(fixture.file);
    // A second put back (Ctrl+C after the end) has nothing to do.
    fixture.events.clear();
    restorer.PutBack();
    EXPECT_TRUE(fixture.events.empty());
}

// Each new value the checker writes goes into the journal before it is
// written, so that a put-back after a kill knows the checker's last one.
TEST(JournalTest, TheJournalFollowsWhatTheCheckerWrites) {
    Fixture fixture;
    Restorer restorer = fixture.Make();
    const RegistryValue mine = Text("SCRNSAVE.EXE", "mine.scr");
    const RegistryValue blank = Text("SCRNSAVE.EXE", "scrnsave.scr");
    Change(restorer, fixture, SavedValue{Desktop, "SCRNSAVE.EXE", mine, blank});
    Change(restorer, fixture, SavedValue{Desktop, "SCRNSAVE.EXE", blank, blank});
    Change(restorer, fixture, SavedValue{Desktop, "SCRNSAVE.EXE", blank, std::nullopt});
    EXPECT_EQ(fixture.events,
              (std::vector<std::string>{"journal 1", "change", "change", "journal 1", "change"}));
    EXPECT_EQ(ParseJournal(*fixture.file),
              (Journal{.signIn = ThisSignIn, .saved = {SavedValue{Desktop, "SCRNSAVE.EXE", mine, std::nullopt}}}));
}

TEST(JournalTest, NoChangeWithoutItsStateInTheJournal) {
    Fixture fixture;
    Restorer restorer = fixture.Make();
    const RegistryValue blank = Text("SCRNSAVE.EXE", "scrnsave.scr");
    EXPECT_TRUE(restorer.BeforeChange(SavedValue{Desktop, "SCRNSAVE.EXE", std::nullopt, blank}));
    fixture.writable = false;
    EXPECT_FALSE(restorer.BeforeChange(SavedFlag{true}));
    // What it was about to write is not taken either: the change is not made.
    EXPECT_FALSE(restorer.BeforeChange(SavedValue{Desktop, "SCRNSAVE.EXE", blank, std::nullopt}));
    fixture.writable = true;
    fixture.Set(Desktop, blank);
    fixture.events.clear();
    restorer.PutBack();
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"step", "journal removed"}));
    EXPECT_EQ(fixture.Value(Desktop, "SCRNSAVE.EXE"), std::nullopt);
}

TEST(JournalTest, ALaterPutBackDoesWhatTheJournalListsOnce) {
    Fixture fixture;
    fixture.file = JournalText({.signIn = ThisSignIn,
                                .saved = {SavedFlag{true}, SavedKey{Settings, std::nullopt, {Number("Now", 0)}}}});
    fixture.keys[Settings] = {.values = {Number("Now", 0)}};
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_TRUE(leftover.found);
    EXPECT_TRUE(leftover.readable);
    EXPECT_EQ(leftover.result.putBack,
              (std::vector<Saved>{SavedKey{Settings, std::nullopt, {Number("Now", 0)}}, SavedFlag{true}}));
    EXPECT_EQ(fixture.keys.count(Settings), 0u);
    EXPECT_FALSE(fixture.file);
    EXPECT_EQ(fixture.events.back(), "journal removed");

    fixture.events.clear();
    EXPECT_FALSE(restorer.ReplayLeftover().found);
    EXPECT_TRUE(fixture.events.empty());
    // Nor is the replayed list this run's to put back at its end.
    restorer.PutBack();
    EXPECT_TRUE(fixture.events.empty());
    EXPECT_FALSE(restorer.Journaled());
}

// Killed in the Sleep Never corner; by the next sign-in the user has chosen
// a screen saver of their own and set Dozwell up. That stays, and so does
// the key above the settings; what still holds what the checker wrote goes
// back; the sign-in's own things are Windows' again.
TEST(JournalTest, APutBackAtTheNextSignInKeepsWhatTheUserChangedSince) {
    Fixture fixture;
    const RegistryValue blank = Text("SCRNSAVE.EXE", "C:\\Windows\\system32\\scrnsave.scr");
    const RegistryValue theirs = Text("SCRNSAVE.EXE", "C:\\Windows\\system32\\Mystify.scr");
    const std::vector<RegistryValue> checkers = {Number("Now", 0), Number("Never", 3)};
    const std::vector<RegistryValue> users = {Number("Now", 1), Number("Never", 3), Number("CornerSize", 9)};
    fixture.file = JournalText(
        {.signIn = EarlierSignIn,
         .saved = {SavedFlag{true}, SavedCursor{5, 6},
                   SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "ribbons.scr"), blank},
                   SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"),
                              Text("ScreenSaverIsSecure", "0")},
                   SavedKey{Parent, std::nullopt, {}}, SavedKey{Settings, std::nullopt, checkers}}});
    fixture.Set(Desktop, theirs);
    fixture.Set(Desktop, Text("ScreenSaverIsSecure", "0"));
    fixture.keys[Parent] = {.values = {}, .subkeys = true};
    fixture.keys[Settings] = {.values = users};

    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_EQ(fixture.Value(Desktop, "SCRNSAVE.EXE"), theirs);
    EXPECT_EQ(fixture.Value(Desktop, "ScreenSaverIsSecure"), Text("ScreenSaverIsSecure", "1"));
    EXPECT_EQ(fixture.keys[Settings].values, users);
    EXPECT_EQ(fixture.keys.count(Parent), 1u);
    std::vector<std::string> leftAlone;
    for (const auto& left : leftover.result.leftAlone) leftAlone.push_back(Named(left.saved) + ": " + left.why);
    EXPECT_EQ(leftAlone,
              (std::vector<std::string>{
                  "HKEY_CURRENT_USER\\Software\\Vantorell\\Dozwell: the checker made it, and it holds values now "
                  "that the checker did not write (Now, CornerSize)",
                  "HKEY_CURRENT_USER\\Software\\Vantorell: the checker made it, and it holds keys now that the "
                  "checker did not",
                  "HKEY_CURRENT_USER\\Control Panel\\Desktop SCRNSAVE.EXE: it holds "
                  "\"C:\\Windows\\system32\\Mystify.scr\" where the checker left "
                  "\"C:\\Windows\\system32\\scrnsave.scr\": it was changed since",
                  "the mouse pointer: it belongs to the sign-in the run was in, which has ended; Windows "
                  "set it afresh at this one",
                  "the screen saver's on/off setting: it belongs to the sign-in the run was in, which has "
                  "ended; Windows set it afresh at this one",
              }));
    EXPECT_EQ(leftover.result.putBack,
              (std::vector<Saved>{SavedValue{Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "1"),
                                             Text("ScreenSaverIsSecure", "0")}}));
    // Decided, all of it: nothing for a later put-back.
    EXPECT_FALSE(fixture.file);
}

TEST(JournalTest, WhatCouldNotBePutBackStaysInTheJournal) {
    Fixture fixture;
    fixture.stepsWork = false;
    fixture.file = JournalText({.signIn = ThisSignIn, .saved = {SavedFlag{true}, SavedCursor{3, 4}}});
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_EQ(leftover.result.failed, (std::vector<Saved>{SavedCursor{3, 4}, SavedFlag{true}}));
    EXPECT_FALSE(leftover.result.journalGone);
    ASSERT_TRUE(fixture.file);
    EXPECT_EQ(ParseJournal(*fixture.file),
              (Journal{.signIn = ThisSignIn, .saved = {SavedFlag{true}, SavedCursor{3, 4}}}));
}

TEST(JournalTest, AnUnreadableJournalIsLeftAlone) {
    Fixture fixture;
    fixture.file = "dozwell-check restore journal 2\nsign-in\tS\nflag\t1\n";
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_TRUE(leftover.found);
    EXPECT_FALSE(leftover.readable);
    EXPECT_TRUE(fixture.events.empty());
    EXPECT_TRUE(fixture.file);
}

}  // namespace
