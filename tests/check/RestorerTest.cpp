// The restorer against a desktop that a kill may stop after any effect: a
// run of the checker, killed after every single journal write and step, and
// then put back, leaves the user's desktop as it was; so does a put-back
// killed after any of its own; what the user changed since the kill stays
// and is told; the journal goes only once everything in it is back or the
// user's; the RunOnce entry goes last, and stays while anything is left.
#include "restore/Kinds.h"
#include "restore/Restorer.h"
#include "restore/Things.h"
#include "Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace check;

namespace {

const std::string Desktop = DesktopKey;
const std::string Settings = SettingsKey;
const std::string ThisSignIn = "S-1-5-5-0-81224";
const std::string OtherSignIn = "S-1-5-5-0-93310";
const std::string Command = "\"C:\\Users\\u\\AppData\\Local\\dozwell-check\\dozwell-check.exe\" --put-back";


const RegistryValue Blank = Text("SCRNSAVE.EXE", "C:\\Windows\\system32\\scrnsave.scr");
const std::vector<RegistryValue> FirstStart = {Number("dummy", 3), Number("Never", 3), Number("Now", 0),
                                               Number("CornerSize", 3), Number("LaunchStart", 0)};

// The user's desktop as the restorer reads and changes it: the registry,
// the journal's file and the live settings. Every effect, a write or
// removal of the journal or a step, spends one of BUDGET; once it is spent
// nothing more takes effect, as after a kill.
struct Machine {
    std::map<std::string, std::vector<RegistryValue>> keys;
    std::optional<std::string> journal;
    bool flag = true;
    bool lock = true;
    Point cursor{123, 234};
    int budget = -1;  // -1: never killed
    int effects = 0;
    std::string refusing{};       // a key under which every write is refused
    bool journalRefused = false;  // the journal cannot be written
    bool cursorStuck = false;

    bool Effect() {
        if (budget == 0) return false;
        if (budget > 0) --budget;
        ++effects;
        return true;
    }

    bool Subkeys(const std::string& key) const {
        return std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first.rfind(key + "\\", 0) == 0; });
    }

    ValueState Value(const std::string& key, const std::string& name) const {
        const auto found = keys.find(key);
        if (found == keys.end()) return std::nullopt;
        for (const auto& value : found->second)
            if (Folded(value.name) == Folded(name)) return value;
        return std::nullopt;
    }

    Registry Reader() {
        return {.value = [this](const std::string& key, const std::string& name) { return Value(key, name); },
                .key = [this](const std::string& key) -> std::optional<KeyContents> {
                    const auto found = keys.find(key);
                    if (found == keys.end()) return std::nullopt;
                    return KeyContents{found->second, Subkeys(key)};
                }};
    }

    // As RegCreateKeyEx makes a key: with every key above it.
    void Create(const std::string& key) {
        for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
            keys[key.substr(0, slash)];
        keys[key];
    }

    void Put(const std::string& key, const RegistryValue& value) {
        Create(key);
        std::erase_if(keys[key], [&](const RegistryValue& v) { return Folded(v.name) == Folded(value.name); });
        keys[key].push_back(value);
    }

    void Drop(const std::string& key, const std::string& name) {
        if (keys.count(key) != 0)
            std::erase_if(keys[key], [&](const RegistryValue& v) { return Folded(v.name) == Folded(name); });
    }

    Seen Apply(const Step& step) {
        if (!Effect()) return {false, "was not reached"};
        const auto registry = [&](const std::string& key, const std::function<void()>& change) {
            if (key == refusing) return Seen{false, "the registry refused it"};
            change();
            return Seen{true, ""};
        };
        if (const auto* put = std::get_if<PutValue>(&step))
            return registry(put->key, [&] { Put(put->key, put->value); });
        if (const auto* drop = std::get_if<DropValue>(&step))
            return registry(drop->key, [&] { Drop(drop->key, drop->name); });
        if (const auto* make = std::get_if<MakeKey>(&step)) return registry(make->key, [&] { Create(make->key); });
        if (const auto* gone = std::get_if<DropKey>(&step)) {
            if (Subkeys(gone->key)) return {false, "it has keys inside it"};
            return registry(gone->key, [&] { keys.erase(gone->key); });
        }
        const auto onOff = [](bool on) { return std::string(on ? "reads on" : "reads off"); };
        if (const auto* put = std::get_if<PutFlag>(&step)) return {true, onOff(flag = put->on)};
        if (const auto* put = std::get_if<PutLock>(&step)) return {true, onOff(lock = put->on)};
        if (const auto* put = std::get_if<PutCursor>(&step)) {
            if (!cursorStuck) cursor = put->to;
            return {cursor == put->to, "reads (" + std::to_string(cursor.x) + ", " + std::to_string(cursor.y) + ")"};
        }
        return {true, "runs: a taskbar is there"};
    }

    Restorer RestorerIn(const std::string& signIn) {
        return Restorer(
            {.read = [this] { return journal; },
             .write =
                 [this](const std::string& text) {
                     if (journalRefused || !Effect()) return false;
                     journal = text;
                     return true;
                 },
             .remove =
                 [this] {
                     if (!Effect()) return false;
                     journal.reset();
                     return true;
                 }},
            Reader(), [this](const Step& step) { return Apply(step); }, signIn);
    }

    // What the user has of it: the registry, each key's values in any
    // order, and the live settings.
    std::string Profile() const {
        std::string text;
        for (const auto& [key, values] : keys) {
            std::vector<std::string> shown;
            for (const auto& value : values) shown.push_back(value.name + "=" + Shown(value));
            std::sort(shown.begin(), shown.end());
            text += "[" + key + "]";
            for (const auto& value : shown) text += " " + value;
            text += "\n";
        }
        return text + "flag " + std::to_string(flag) + ", lock " + std::to_string(lock) + ", cursor " +
               std::to_string(cursor.x) + "," + std::to_string(cursor.y) + "\n";
    }
};

// Never had Dozwell, nor a RunOnce key: a screen saver of their own that
// locks the session.
Machine Newcomer() {
    Machine m;
    m.Create("Software\\Microsoft\\Windows\\CurrentVersion");
    m.Create(Desktop);
    m.keys[Desktop] = {Text("SCRNSAVE.EXE", "C:\\mine.scr"), Text("ScreenSaverIsSecure", "1")};
    return m;
}

// Has set Dozwell up, with a value Dozwell does not know of, another
// program's RunOnce entry, and the screen saver switched off.
Machine DozwellUser() {
    Machine m = Newcomer();
    m.keys[RunOnceKey] = {Text("Other", "other.exe")};
    m.keys["Software\\Vantorell"];
    m.keys[Settings] = {Number("Now", 2), Number("Never", 1), Number("CornerSize", 7), Number("LaunchStart", 0),
                        Text("Kept", "kept")};
    m.keys[Desktop].push_back(Text("ScreenSaveActive", "0"));
    m.flag = false;
    return m;
}

const struct {
    const char* who;
    Machine (*make)();
} Users[] = {{"a newcomer", Newcomer}, {"a user who set Dozwell up", DozwellUser}};

// Each check's Dozwell starts on a first start's settings, the flag on and
// the cursor in the middle.
void Rest(Machine& m, Restorer& r) {
    for (const auto& change : KeyChanges(Settings, FirstStart, m.Reader())) r.Change(change);
    r.Change(SavedFlag{m.flag, true});
    r.Change(SavedCursor{m.cursor, {400, 300}});
}

// The start of a run as the door makes it: the RunOnce entry, the flag and
// the cursor kept, and a first check at rest.
void Begin(Machine& m, Restorer& r) {
    for (const auto& change : PutBackEntryChanges(Command, m.Reader())) r.Change(change);
    r.Note(SavedFlag{m.flag, m.flag});
    r.Note(SavedCursor{m.cursor, m.cursor});
    Rest(m, r);
}

void SleepNow(Machine& m, Restorer& r) {
    r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", Blank, m.Reader()));
    r.Change(ValueChange(Desktop, "ScreenSaverIsSecure", Text("ScreenSaverIsSecure", "0"), m.Reader()));
    r.Change(ValueChange(Desktop, "ScreenSaveActive", Text("ScreenSaveActive", "1"), m.Reader()));
    r.Change(SavedLock{m.lock, false});
}

// A whole run: its start, Sleep Now's changes, No Saver's, each check at
// rest, and the run's own put-back at its end.
void RunTheChecker(Machine& m, Restorer& r) {
    Begin(m, r);
    SleepNow(m, r);
    Rest(m, r);
    r.Change(SavedCursor{m.cursor, {0, 0}});
    r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", std::nullopt, m.Reader()));
    Rest(m, r);
    r.PutBack();
}

// The run killed after CUT effects.
Machine KilledAt(Machine (*user)(), int cut) {
    Machine m = user();
    m.budget = cut;
    Restorer r = m.RestorerIn(ThisSignIn);
    RunTheChecker(m, r);
    m.budget = -1;
    return m;
}

int EffectsOfAWholeRun(Machine (*user)()) {
    Machine m = user();
    Restorer r = m.RestorerIn(ThisSignIn);
    RunTheChecker(m, r);
    return m.effects;
}

Leftover SignIn(Machine& m, const std::string& signIn = ThisSignIn) {
    Restorer r = m.RestorerIn(signIn);
    return r.ReplayLeftover();
}

std::vector<std::string> Lines(const Leftover& leftover, Outcome outcome) {
    std::vector<std::string> lines;
    for (const auto& handled : leftover.result.handled)
        if (handled.outcome == outcome) lines.push_back(LineOf(handled));
    return lines;
}

TEST(RestorerTest, ARunKilledAfterAnyEffectIsPutBackWhole) {
    for (const auto& user : Users) {
        const int effects = EffectsOfAWholeRun(user.make);
        ASSERT_GT(effects, 30) << user.who;
        const std::string before = user.make().Profile();
        for (int cut = 0; cut <= effects; ++cut) {
            Machine m = KilledAt(user.make, cut);
            // Changed without a journal, nowhere.
            if (!m.journal) {
                EXPECT_EQ(m.Profile(), before) << user.who << ", cut after " << cut;
            }
            const Leftover leftover = SignIn(m);
            EXPECT_EQ(m.Profile(), before) << user.who << ", cut after " << cut;
            EXPECT_FALSE(m.journal) << user.who << ", cut after " << cut;
            EXPECT_TRUE(leftover.result.journalGone) << user.who << ", cut after " << cut;
            EXPECT_EQ(Lines(leftover, Outcome::LeftAlone), std::vector<std::string>{})
                << user.who << ", cut after " << cut;
            EXPECT_EQ(Lines(leftover, Outcome::NotBack), std::vector<std::string>{})
                << user.who << ", cut after " << cut;
        }
    }
}

TEST(RestorerTest, APutBackKilledAfterAnyEffectIsFinishedByTheNext) {
    for (const auto& user : Users) {
        const int effects = EffectsOfAWholeRun(user.make);
        const std::string before = user.make().Profile();
        for (int cut = 0; cut < effects; ++cut) {
            const Machine killed = KilledAt(user.make, cut);
            Machine whole = killed;
            SignIn(whole);
            for (int second = 0; second < whole.effects - killed.effects; ++second) {
                Machine m = killed;
                m.budget = second;
                SignIn(m);
                m.budget = -1;
                // The journal goes only once everything is back.
                if (!m.journal) {
                    EXPECT_EQ(m.Profile(), before) << user.who << ", cuts after " << cut << ", " << second;
                }
                SignIn(m);
                EXPECT_EQ(m.Profile(), before) << user.who << ", cuts after " << cut << ", " << second;
                EXPECT_FALSE(m.journal) << user.who << ", cuts after " << cut << ", " << second;
            }
        }
    }
}

// Between the kill and the next sign-in the user changes one thing in a
// way none of the checker's steps could leave it: it stays, and where the
// journal had it, the put-back says so with its type.
TEST(RestorerTest, WhatTheUserChangedSinceTheKillStaysAndIsTold) {
    const struct {
        const char* what;
        Saved thing;  // the thing changed, by its id
        std::function<void(Machine&)> change;
        const char* told;  // in the line that says so
    } changes[] = {
        {"another screen saver chosen", SavedValue{Desktop, "SCRNSAVE.EXE", {}, {}, {}},
         [](Machine& m) { m.Put(Desktop, Text("SCRNSAVE.EXE", "C:\\ribbons.scr")); }, "\"C:\\ribbons.scr\" (REG_SZ)"},
        {"the screen saver switched on in the profile", SavedValue{Desktop, "ScreenSaveActive", {}, {}, {}},
         [](Machine& m) { m.Put(Desktop, Text("ScreenSaveActive", "2")); }, "\"2\" (REG_SZ)"},
        {"the lock set as a number", SavedValue{Desktop, "ScreenSaverIsSecure", {}, {}, {}},
         [](Machine& m) {
             m.Put(Desktop, {"ScreenSaverIsSecure", RegDword, {0, 0, 0, 0}});
         },
         "0 (REG_DWORD)"},
        {"Dozwell set up", SavedKey{Settings, {}, {}, {}},
         [](Machine& m) {
             m.Create(Settings);
             m.keys[Settings] = {Number("Now", 1), Number("Never", 3), Number("CornerSize", 9),
                                 Number("LaunchStart", 0)};
         },
         "CornerSize 09 00 00 00 (REG_NONE)"},
    };
    for (const auto& user : Users) {
        const int effects = EffectsOfAWholeRun(user.make);
        for (const auto& c : changes) {
            Machine expected = user.make();
            c.change(expected);
            for (int cut = 0; cut <= effects; ++cut) {
                Machine m = KilledAt(user.make, cut);
                const ReadJournal journal = ParseJournal(m.journal.value_or(""));
                const bool listed =
                    journal.journal && std::any_of(journal.journal->saved.begin(), journal.journal->saved.end(),
                                                   [&](const Saved& s) { return IdOf(s) == IdOf(c.thing); });
                c.change(m);
                const Leftover leftover = SignIn(m);
                const std::string where = std::string(user.who) + ", " + c.what + ", cut after " + std::to_string(cut);
                EXPECT_EQ(m.Profile(), expected.Profile()) << where;
                EXPECT_FALSE(m.journal) << where;
                const auto told =
                    std::find_if(leftover.result.handled.begin(), leftover.result.handled.end(), [&](const Handled& h) {
                        return h.outcome == Outcome::LeftAlone && IdOf(h.saved) == IdOf(c.thing);
                    });
                EXPECT_EQ(told != leftover.result.handled.end(), listed) << where;
                if (told != leftover.result.handled.end()) {
                    EXPECT_NE(LineOf(*told).find(c.told), std::string::npos) << where << ": " << LineOf(*told);
                }
            }
        }
    }
}

// Killed once the run had made its Sleep Now changes.
Machine KilledInSleepNow(Machine (*user)()) {
    Machine m = user();
    Restorer r = m.RestorerIn(ThisSignIn);
    Begin(m, r);
    SleepNow(m, r);
    return m;
}

TEST(RestorerTest, TheRunOnceEntryGoesLastAndStaysWhileAnythingIsLeft) {
    for (const auto& user : Users) {
        const std::string before = user.make().Profile();
        Machine m = KilledInSleepNow(user.make);
        EXPECT_EQ(m.Value(RunOnceKey, "!dozwell-check"), Text("!dozwell-check", Command)) << user.who;
        // A sign-in that deleted the entry before running it, and a put-back
        // that the registry refuses under the screen saver's key.
        m.Drop(RunOnceKey, "!dozwell-check");
        m.refusing = Desktop;
        const Leftover refused = SignIn(m);
        EXPECT_FALSE(refused.result.journalGone) << user.who;
        ASSERT_TRUE(m.journal) << user.who;
        EXPECT_EQ(m.Value(RunOnceKey, "!dozwell-check"), Text("!dozwell-check", Command))
            << user.who << ": the entry asks again";
        EXPECT_EQ(Lines(refused, Outcome::NotBack).size(), 3u) << user.who;
        EXPECT_EQ(Lines(refused, Outcome::NotBack)[0],
                  "not put back: HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaveActive, which reads \"1\" "
                  "(REG_SZ) after a step of its put-back failed")
            << user.who;
        // The journal keeps what is not back, and the entry; the rest is done.
        const ReadJournal kept = ParseJournal(*m.journal);
        ASSERT_TRUE(kept.journal) << user.who;
        std::vector<std::string> names;
        for (const auto& saved : kept.journal->saved) names.push_back(Named(saved));
        std::vector<std::string> expected;
        if (user.make == Newcomer) expected.push_back("HKEY_CURRENT_USER\\" + std::string(RunOnceKey));
        expected.push_back("HKEY_CURRENT_USER\\" + std::string(RunOnceKey) + " !dozwell-check");
        for (const char* name : {"SCRNSAVE.EXE", "ScreenSaverIsSecure", "ScreenSaveActive"})
            expected.push_back("HKEY_CURRENT_USER\\Control Panel\\Desktop " + std::string(name));
        EXPECT_EQ(names, expected) << user.who;

        m.refusing.clear();
        const Leftover done = SignIn(m);
        EXPECT_TRUE(done.result.journalGone) << user.who;
        EXPECT_EQ(m.Profile(), before) << user.who;
        ASSERT_GE(done.result.handled.size(), 2u) << user.who;
        EXPECT_EQ(Named(done.result.handled.back().saved),
                  "HKEY_CURRENT_USER\\" + std::string(RunOnceKey) + (user.make == Newcomer ? "" : " !dozwell-check"))
            << user.who << ": the entry and its key last";
    }
}

// Logged off in Sleep Now: at the next sign-in Windows loads the profile as
// the run left it into the live settings. Putting the profile back puts the
// live flag and lock to its values too; the cursor was the ended sign-in's.
TEST(RestorerTest, ANewSignInsLiveSettingsFollowTheProfileAsPutBack) {
    for (const auto& user : Users) {
        Machine m = KilledInSleepNow(user.make);
        m.lock = false;  // ScreenSaverIsSecure "0", as the run left it
        m.flag = true;   // ScreenSaveActive "1"
        m.cursor = {640, 480};
        const Leftover leftover = SignIn(m, OtherSignIn);
        Machine expected = user.make();
        expected.cursor = {640, 480};
        // The newcomer had no ScreenSaveActive: Windows' own default stands.
        expected.flag = user.make == DozwellUser ? false : true;
        EXPECT_EQ(m.Profile(), expected.Profile()) << user.who;
        EXPECT_FALSE(m.journal) << user.who;
        const auto lines = Lines(leftover, Outcome::Back);
        EXPECT_NE(
            std::find(lines.begin(), lines.end(),
                      "put back: HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaverIsSecure, which reads \"1\" "
                      "(REG_SZ), and its live setting for this sign-in reads on, as before the run"),
            lines.end())
            << user.who;
        const auto left = Lines(leftover, Outcome::LeftAlone);
        EXPECT_NE(std::find(left.begin(), left.end(),
                            "left as it is: the mouse pointer: it belonged to the sign-in the run was in, which has "
                            "ended; Windows set it afresh at this one"),
                  left.end())
            << user.who;
    }
}

TEST(RestorerTest, ThePutBacksLinesSayWhatWasReadBack) {
    Machine m = KilledInSleepNow(Newcomer);
    m.cursorStuck = true;
    const Leftover leftover = SignIn(m);
    std::vector<std::string> lines;
    for (const auto& handled : leftover.result.handled) lines.push_back(LineOf(handled));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "put back: the screen saver's lock on resume, which reads on, as before the run",
                         "put back: HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaveActive, which is not there, as "
                         "before the run",
                         "put back: HKEY_CURRENT_USER\\Control Panel\\Desktop ScreenSaverIsSecure, which reads \"1\" "
                         "(REG_SZ), as before the run",
                         "put back: HKEY_CURRENT_USER\\Control Panel\\Desktop SCRNSAVE.EXE, which reads "
                         "\"C:\\mine.scr\" (REG_SZ), as before the run",
                         "put back: HKEY_CURRENT_USER\\Software\\Vantorell\\Dozwell, which is not there, as before the "
                         "run",
                         "put back: HKEY_CURRENT_USER\\Software\\Vantorell, which is not there, as before the run",
                         "not put back: the mouse pointer, which reads (400, 300)",
                         "put back: the screen saver's on/off setting, which reads on, as before the run",
                     }));
    // Not all back: the journal keeps the cursor, and the entry asks again.
    EXPECT_FALSE(leftover.result.journalGone);
    EXPECT_TRUE(m.Value(RunOnceKey, "!dozwell-check"));
}

TEST(RestorerTest, NothingChangesBeforeTheJournalHasIt) {
    Machine m = Newcomer();
    const std::string before = m.Profile();
    m.journalRefused = true;
    Restorer r = m.RestorerIn(ThisSignIn);
    EXPECT_EQ(r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", Blank, m.Reader())), Made::NotJournaled);
    EXPECT_EQ(m.Profile(), before);
    EXPECT_FALSE(r.Journaled());
    m.journalRefused = false;
    EXPECT_EQ(r.Change(ValueChange(Desktop, "Wallpaper", Blank, m.Reader())), Made::Outside);
    EXPECT_EQ(m.Profile(), before);
    EXPECT_FALSE(m.journal);
    // A change the journal has whole is not written again, and has no step.
    EXPECT_EQ(r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", Blank, m.Reader())), Made::Yes);
    EXPECT_EQ(r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", Blank, m.Reader())), Made::Yes);
    const int effects = m.effects;
    EXPECT_EQ(r.Change(ValueChange(Desktop, "SCRNSAVE.EXE", Blank, m.Reader())), Made::Yes);
    EXPECT_EQ(m.effects, effects);
}

}  // namespace
