// The restore journal: what it writes reads back the same, a file that is
// not whole is refused, and the checker's order holds: the journal has a
// thing's first state before the thing changes, the end of a run removes
// it, and a later start puts back what it lists, once.
#include "tools/check/Journal.h"
#include "tools/check/Restorer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using namespace check;

namespace {

const std::string Desktop = "Control Panel\\Desktop";
const std::string Settings = "Software\\Vantorell\\Dozwell";

// Builds a string value of type 1. Its data includes the terminating zero, as registry strings are
// stored, so "kept" becomes five bytes.
RegistryValue Text(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return {name, 1, data};
}

// At least one entry of each kind, with content that is hard to write down: a negative coordinate,
// a path with a space and a non-ASCII letter, and a name holding a tab, a percent sign and a
// newline, which would break a line of tab-separated fields if left unescaped. std::nullopt means
// that the thing did not exist; an empty list means a key that exists without values.
const std::vector<Saved> Everything = {
    SavedCursor{-800, 42},
    SavedFlag{true},
    SavedLock{true},
    SavedValue{Desktop, "SCRNSAVE.EXE", Text("SCRNSAVE.EXE", "C:\\Users\\Zoë\\my saver.scr")},
    SavedValue{Desktop, "ScreenSaveActive", std::nullopt},
    SavedKey{"Software\\Vantorell", std::nullopt},
    SavedKey{Settings,
             std::vector<RegistryValue>{{"Now", 4, {2, 0, 0, 0}}, {"odd\tname%\n", 3, {}}, Text("Kept", "kept")}},
    SavedKey{"Software\\Empty", std::vector<RegistryValue>{}},
    SavedShell{},
};

TEST(JournalTest, ReadsBackWhatItWrote) {
    const auto read = ParseJournal(JournalText(Everything));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Everything);
    // An empty list must read back as an empty list, which is not the same as the missing result
    // that marks a refused text.
    EXPECT_EQ(ParseJournal(JournalText({})), std::vector<Saved>{});
}

// The cases damage different parts of the format: the heading, the closing "end" line, the kind of
// a line, the announced count, the hex data, an escape and a flag. In the count case the key
// promises 2 values but a single entry follows. Accepting a partial list would lose states without
// notice.
TEST(JournalTest, RefusesWhatIsNotOneWholeJournal) {
    const std::string whole = JournalText(Everything);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {.what = "empty", .text = ""},
        {.what = "cut short", .text = whole.substr(0, whole.size() / 2)},
        {.what = "without its last line", .text = whole.substr(0, whole.rfind("end"))},
        {.what = "another file", .text = "[Desktop]\nSCRNSAVE.EXE=x\n"},
        {.what = "an unknown line", .text = "dozwell-check restore journal 1\nmystery\t1\nend\n"},
        {.what = "a key with more values than follow",
         .text = "dozwell-check restore journal 1\nkey\tSoftware\\X\t2\nentry\tA\t4\tx00000000\nend\n"},
        {.what = "bad hex", .text = "dozwell-check restore journal 1\nvalue\tK\tN\tis\tN\t1\tx0g\nend\n"},
        {.what = "a cut escape", .text = "dozwell-check restore journal 1\nvalue\tK%4\tN\tabsent\nend\n"},
        {.what = "a flag that is not 0 or 1", .text = "dozwell-check restore journal 1\nflag\tyes\nend\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseJournal(c.text)) << c.what;
}

// A journal file and the steps carried out, in one list of events.
struct Fixture {
    // No value means that there is no journal file, which differs from a file with an empty text.
    std::optional<std::string> file;
    std::vector<std::string> events;
    std::vector<Step> applied;
    // When false, the journal write reports failure and leaves the file and the events as they
    // were.
    bool writable = true;
    // The result each step reports. A failing step is still recorded in applied, so a test can
    // tell "tried and failed" from "not tried".
    bool stepsWork = true;

    // The callbacks hold a pointer to this fixture, so it must outlive the Restorer and must not
    // be moved while that is in use.
    Restorer Make() {
        return Restorer({.read = [this] { return file; },
                         .write =
                             [this](const std::string& text) {
                                 if (!writable) return false;
                                 file = text;
                                 // Logs how many states the written journal lists. The text is
                                 // parsed again for this, so whatever is written has to be a whole
                                 // journal.
                                 events.push_back("journal " + std::to_string(ParseJournal(text)->size()));
                                 return true;
                             },
                         .remove =
                             [this] {
                                 file.reset();
                                 events.push_back("journal removed");
                                 return true;
                             }},
                        [this](const Step& step) {
                            applied.push_back(step);
                            events.push_back("step");
                            return stepsWork;
                        });
    }
};

// A change as the checker makes one: its state remembered first, then made.
void Change(Restorer& restorer, Fixture& fixture, const Saved& before) {
    // The change is recorded only if BeforeChange allows it, so the events show whether the
    // journal was written first.
    if (restorer.BeforeChange(before)) fixture.events.push_back("change");
}

// The flag is changed twice, but only its first state is the user's. The second change is allowed
// without another journal write, which is why two "change" events stand side by side, and the
// journal keeps SavedFlag{true}.
TEST(JournalTest, TheJournalHoldsAStateBeforeItsThingChanges) {
    Fixture fixture;
    Restorer restorer = fixture.Make();
    Change(restorer, fixture, SavedFlag{true});
    Change(restorer, fixture, SavedFlag{false});  // the checker's own, not the user's
    Change(restorer, fixture, SavedCursor{1, 2});
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"journal 1", "change", "change", "journal 2", "change"}));
    EXPECT_EQ(ParseJournal(*fixture.file), (std::vector<Saved>{SavedFlag{true}, SavedCursor{1, 2}}));

    fixture.events.clear();
    const PutBackResult result = restorer.PutBack();
    // States go back in the reverse of the order they were remembered: the cursor came last and is
    // restored first. The journal is removed only after both steps, so an interruption between
    // them would still leave it for a later start.
    EXPECT_EQ(fixture.applied, (std::vector<Step>{SetCursor{1, 2}, SetFlag{true}}));
    EXPECT_EQ(fixture.events, (std::vector<std::string>{"step", "step", "journal removed"}));
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(result.journalGone);
    EXPECT_FALSE(fixture.file);
    // A second put back (Ctrl+C after the end) has nothing to do.
    fixture.events.clear();
    restorer.PutBack();
    EXPECT_TRUE(fixture.events.empty());
}

// If the first state cannot be written down, the change must not happen, since a crash afterwards
// would leave nothing to restore from.
TEST(JournalTest, NoChangeWithoutItsStateInTheJournal) {
    Fixture fixture;
    fixture.writable = false;
    Restorer restorer = fixture.Make();
    EXPECT_FALSE(restorer.BeforeChange(SavedFlag{true}));
    EXPECT_TRUE(fixture.events.empty());
    // Not remembered either: nothing to put back that was never changed.
    restorer.PutBack();
    EXPECT_TRUE(fixture.applied.empty());
}

TEST(JournalTest, ALaterStartPutsBackWhatTheJournalListsOnce) {
    Fixture fixture;
    // A SavedKey with std::nullopt records that the key did not exist, so putting it back means
    // deleting the key. It is listed last and therefore comes first in the replay.
    fixture.file = JournalText({SavedFlag{true}, SavedKey{Settings, std::nullopt}});
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_TRUE(leftover.found);
    EXPECT_TRUE(leftover.readable);
    EXPECT_EQ(leftover.result.putBack, (std::vector<Saved>{SavedKey{Settings, std::nullopt}, SavedFlag{true}}));
    EXPECT_EQ(fixture.applied, (std::vector<Step>{DeleteKey{Settings}, SetFlag{true}}));
    EXPECT_FALSE(fixture.file);
    EXPECT_EQ(fixture.events.back(), "journal removed");

    fixture.applied.clear();
    // The file is gone after the first replay, so a second finds nothing and carries out no step.
    EXPECT_FALSE(restorer.ReplayLeftover().found);
    EXPECT_TRUE(fixture.applied.empty());
    // Nor is the replayed list this run's to put back at its end.
    restorer.PutBack();
    EXPECT_TRUE(fixture.applied.empty());
}

TEST(JournalTest, WhatCouldNotBePutBackStaysInTheJournal) {
    Fixture fixture;
    fixture.stepsWork = false;
    fixture.file = JournalText({SavedFlag{true}, SavedCursor{3, 4}});
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    // The failures are reported in the order they were tried, last entry first.
    EXPECT_EQ(leftover.result.failed, (std::vector<Saved>{SavedCursor{3, 4}, SavedFlag{true}}));
    EXPECT_FALSE(leftover.result.journalGone);
    ASSERT_TRUE(fixture.file);
    // The journal still has its original order, not that of the failures, so a later replay would
    // again work backwards from the cursor to the flag.
    EXPECT_EQ(ParseJournal(*fixture.file), (std::vector<Saved>{SavedFlag{true}, SavedCursor{3, 4}}));
}

TEST(JournalTest, AnUnreadableJournalIsLeftAlone) {
    Fixture fixture;
    // The text lacks its closing "end" line, so it may be cut short. It counts as found but not
    // readable: no step is taken from it, and the file stays as the only record of what was
    // changed.
    fixture.file = "dozwell-check restore journal 1\nflag\t1\n";
    Restorer restorer = fixture.Make();
    const Leftover leftover = restorer.ReplayLeftover();
    EXPECT_TRUE(leftover.found);
    EXPECT_FALSE(leftover.readable);
    EXPECT_TRUE(fixture.applied.empty());
    EXPECT_TRUE(fixture.file);
}

}  // namespace
