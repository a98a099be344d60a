// The settings as the key stores them and the dialog shows them, and what
// OK, Cancel and the corners do after OK.
#include "judges/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace check;

namespace {

// The tests share these two settings. They differ in the four fields set here, so a judge that
// mixed up old and new would be found out. TopRight is the Sleep Never corner in Stored and the
// Sleep Now corner in AfterOk, which gives the tests a corner that changes sides; BottomLeft is a
// corner in Stored only.
const DozwellSettings Stored = {.now = BottomLeft, .never = TopRight, .cornerSize = 7, .launchStart = 0};
const DozwellSettings AfterOk = {.now = TopRight, .never = TopLeft, .cornerSize = 42, .launchStart = 1};

// The bytes go in as given, low byte first, and their number isn't checked here: a caller has to
// pass four.
RegistryValue None4(const char* name, std::vector<std::uint8_t> bytes) { return {name, RegNone, std::move(bytes)}; }

// The vectors are compared element by element, so the order is part of the stored form. Later
// tests rely on it when they change a value by index: 0 is dummy, 3 is CornerSize and 4 is
// LaunchStart.
TEST(SettingsTest, TheStoredFormByteForByte) {
    const std::vector<RegistryValue> expected = {
        None4("dummy", {0, 0, 0, 0}), None4("Never", {0, 0, 0, 0}), None4("Now", {1, 0, 0, 0}),
        None4("CornerSize", {42, 0, 0, 0}), None4("LaunchStart", {1, 0, 0, 0})};
    EXPECT_EQ(StoredForm(AfterOk), expected);
    // No corner is stored as -1 in 32 bits, hence four FF bytes, and not as zero, which is already
    // Top Left.
    EXPECT_EQ(StoredForm({.now = NoCorner, .never = 3, .cornerSize = 250, .launchStart = 0})[2],
              None4("Now", {0xFF, 0xFF, 0xFF, 0xFF}));
    // 300 is 0x012C, stored as 2C 01 00 00. A size above 255 shows that the second byte is written
    // too.
    EXPECT_EQ(StoredForm({.cornerSize = 300})[3], None4("CornerSize", {0x2C, 0x01, 0, 0}));
}

// Openings and settings are paired by position: the first dialog is held against Stored, the
// second against AfterOk.
TEST(SettingsTest, EachOpeningShowsWhatItShould) {
    // The corners are lists, so that a group with none or several checked can be described as
    // well. The size is the text of the box, not a number.
    const DialogShown first = {.opened = true, .now = {BottomLeft}, .never = {TopRight}, .size = "7", .launch = false,
                               .when = "when it first opened"};
    const DialogShown second = {.opened = true, .now = {TopRight}, .never = {TopLeft}, .size = "42", .launch = true,
                                .when = "when it opened again after OK"};
    EXPECT_EQ(JudgeShowsStored({first, second}, {Stored, AfterOk}).kind, Kind::Pass);
    // Each row departs from Stored in one respect, and its last member is a piece of the verdict
    // that must name that departure. In "two checked" the right corner is among those shown, which
    // still isn't enough.
    const struct {
        const char* what;
        DialogShown shown;
        const char* in;
    } wrong[] = {
        {"the other group's corner", {.opened = true, .now = {TopRight}, .never = {TopRight}, .size = "7"},
         "Sleep Now shows Top Right, not Bottom Left"},
        {"two checked", {.opened = true, .now = {BottomLeft, TopLeft}, .never = {TopRight}, .size = "7"},
         "Sleep Now shows Bottom Left and Top Left"},
        {"none checked", {.opened = true, .now = {BottomLeft}, .never = {}, .size = "7"}, "Sleep Never shows none checked"},
        {"the size", {.opened = true, .now = {BottomLeft}, .never = {TopRight}, .size = "3"},
         "the corner size box shows \"3\", not \"7\""},
        {"the launch box", {.opened = true, .now = {BottomLeft}, .never = {TopRight}, .size = "7", .launch = true},
         "the launch check box is checked, not clear"},
        {"not opened", {.opened = false}, "no Settings dialog"},
    };
    // The kind alone could be Fail for another reason, so the text is searched too. Searching for
    // a piece leaves the wording around it free to change.
    for (const auto& c : wrong) {
        const Verdict verdict = JudgeShowsStored({c.shown}, {Stored});
        EXPECT_EQ(verdict.kind, Kind::Fail) << c.what;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
}

// The judge ignores the order of the values but not their type, length or number. Besides the key
// it needs the dialog closed and Sleep Now on the corner passed as the last argument.
TEST(SettingsTest, OkStoresTheFiveValuesExactly) {
    std::vector<RegistryValue> asWineLists = StoredForm(AfterOk);  // by name: CornerSize, dummy, ...
    // Without folding, the lower-case "dummy" would sort after the capitals. Folded, it comes
    // second, as in a listing that ignores case.
    std::sort(asWineLists.begin(), asWineLists.end(),
              [](const RegistryValue& a, const RegistryValue& b) { return Folded(a.name) < Folded(b.name); });
    std::vector<RegistryValue> asDword = StoredForm(AfterOk);
    // The four bytes stay as they were, so the type is all that can give this one away.
    asDword[4].type = RegDword;
    std::vector<RegistryValue> eightBytes = StoredForm(AfterOk);
    // The four added bytes are zero, so the number read from the low end is still 42 and the
    // length alone is wrong.
    eightBytes[3].data.resize(8);
    std::vector<RegistryValue> noDummy = StoredForm(AfterOk);
    noDummy.erase(noDummy.begin());
    std::vector<RegistryValue> extra = StoredForm(AfterOk);
    extra.push_back(None4("Kept", {1, 0, 0, 0}));
    // The last row expects Skip, not Fail: when the steps couldn't be carried out, nothing is
    // known about what OK stores.
    const struct {
        const char* what;
        OkSeen seen;
        Kind kind;
    } cases[] = {
        {"as written", {.nowAfterClash = {TopRight}, .closed = true, .key = StoredForm(AfterOk)}, Kind::Pass},
        {"in another order", {.nowAfterClash = {TopRight}, .closed = true, .key = asWineLists}, Kind::Pass},
        {"LaunchStart as REG_DWORD", {.nowAfterClash = {TopRight}, .closed = true, .key = asDword}, Kind::Fail},
        {"eight bytes", {.nowAfterClash = {TopRight}, .closed = true, .key = eightBytes}, Kind::Fail},
        {"no dummy", {.nowAfterClash = {TopRight}, .closed = true, .key = noDummy}, Kind::Fail},
        {"a value more", {.nowAfterClash = {TopRight}, .closed = true, .key = extra}, Kind::Fail},
        {"no key", {.nowAfterClash = {TopRight}, .closed = true}, Kind::Fail},
        {"the corners not kept apart", {.nowAfterClash = {TopLeft}, .closed = true, .key = StoredForm(AfterOk)},
         Kind::Fail},
        {"still open", {.nowAfterClash = {TopRight}, .closed = false, .key = StoredForm(AfterOk)}, Kind::Fail},
        {"not worked", {.failed = "no Settings dialog from the menu's Settings item"}, Kind::Skip},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeOkStores(c.seen, AfterOk, TopRight).kind, c.kind) << c.what;
}

// Two comparisons decide: the key before and after, and the dialog before and after. Either can
// fail alone, since a change may reach the registry or stay in the program's memory.
TEST(SettingsTest, CancelStoresNothing) {
    const DialogShown asBefore = {.opened = true, .now = {TopRight}, .never = {TopLeft}, .size = "42", .launch = true};
    const auto key = StoredForm(AfterOk);
    std::vector<RegistryValue> changed = key;
    // Index 3 is CornerSize and its low byte goes from 42 to 5, so the stored size becomes 5, the
    // same change that showsChanges has as text.
    changed[3].data[0] = 5;
    DialogShown showsChanges = asBefore;
    showsChanges.size = "5";
    const struct {
        const char* what;
        CancelSeen seen;
        Kind kind;
    } cases[] = {
        {"nothing changed", {.closed = true, .before = key, .after = key, .shownBefore = asBefore, .reopened = asBefore},
         Kind::Pass},
        {"the size stored",
         {.closed = true, .before = key, .after = changed, .shownBefore = asBefore, .reopened = asBefore}, Kind::Fail},
        {"the changes kept in memory",
         {.closed = true, .before = key, .after = key, .shownBefore = asBefore, .reopened = showsChanges}, Kind::Fail},
        // A size shown wrong at every opening is shows-stored's to judge.
        {"shown alike, though wrong",
         {.closed = true, .before = key, .after = key, .shownBefore = showsChanges, .reopened = showsChanges},
         Kind::Pass},
        {"still open", {.closed = false, .before = key, .after = key, .shownBefore = asBefore, .reopened = asBefore},
         Kind::Fail},
    };
    for (const auto& c : cases) EXPECT_EQ(JudgeCancel(c.seen).kind, c.kind) << c.what;
}

// The new settings are passed first and the old ones second. Bottom Left was Sleep Now in Stored
// and is neither corner in AfterOk, so the display has to stay on there.
TEST(SettingsTest, TheCornersMoveAtOnce) {
    EXPECT_EQ(JudgeActsAtOnce({.offAfter = 690, .heldInNow = true, .onInOldNow = true}, AfterOk, Stored).kind,
              Kind::Pass);
    // The rows go one step further each time: nothing seen, then Sleep Never working, then Sleep
    // Now too. Each verdict must name the corner that failed at that step.
    const struct {
        const char* what;
        CornersSeen seen;
        const char* in;
    } wrong[] = {
        {"Sleep Never not moved", {}, "new Sleep Never corner, Top Left"},
        {"Sleep Now not moved", {.offAfter = 690, .heldInNow = false}, "took the new Sleep Now corner for no corner"},
        {"the old Sleep Now still one", {.offAfter = 690, .heldInNow = true, .onInOldNow = false},
         "Bottom Left, the old Sleep Now corner"},
    };
    for (const auto& c : wrong) {
        const Verdict verdict = JudgeActsAtOnce(c.seen, AfterOk, Stored);
        EXPECT_EQ(verdict.kind, Kind::Fail) << c.what;
        EXPECT_NE(verdict.text.find(c.in), std::string::npos) << c.what << ": " << verdict.text;
    }
}

}  // namespace
