// The tray menu as read, or as drawn against the checker's own menus: its
// items in their order, the Dozwell Active item's check mark, and each way
// that cannot answer here turning the verdicts into SKIPs.
#include "judges/Menu.h"

#include <gtest/gtest.h>

using namespace check;

namespace {

// What was read starts out as the very menu the judge expects, and a test then spoils a copy of
// it. A change to ExpectedMenu therefore moves both sides together.
std::vector<MenuItem> Read(bool checked) { return ExpectedMenu(checked); }

// The one place here where the items, their ids and their order are written out. The other tests
// build on ExpectedMenu and would follow a mistake in it without failing.
TEST(MenuTest, TheExpectedItemsInTheirOrder) {
    EXPECT_EQ(ItemsText(ExpectedMenu(true)),
              "&About... (102), &Settings... (103), a separator, D&ozwell Active (104, checked), &Exit (101)");
    EXPECT_EQ(ItemsText({}), "no items");
}

// The items and the check mark are judged apart, so one fault gives one Fail: a missing mark
// leaves the items at Pass, and swapped items leave the mark at Pass.
TEST(MenuTest, ItemsAndTheirMarkAsRead) {
    // The places used below count from 0 in the expected order: About, Settings, the separator,
    // Dozwell Active, Exit.
    std::vector<MenuItem> swapped = Read(true);
    std::swap(swapped[0], swapped[1]);
    std::vector<MenuItem> renamed = Read(true);
    // The mark must still be judged on the renamed item, so that item cannot be looked up by its
    // text.
    renamed[3].text = "&Active";
    // Without the separator the Active item moves from place 3 to 2 and its mark must still pass,
    // so a fixed place in the list would not find it either.
    std::vector<MenuItem> noSeparator = Read(true);
    noSeparator.erase(noSeparator.begin() + 2);
    // With no item to carry the mark, its verdict is a Skip; the missing item is already a Fail of
    // the items.
    std::vector<MenuItem> noActive = Read(true);
    noActive.erase(noActive.begin() + 3);
    const struct {
        const char* what;
        std::vector<MenuItem> read;
        Kind items;
        Kind checked;  // JudgeActiveMark(.., true)
    } cases[] = {
        {"as expected, checked", Read(true), Kind::Pass, Kind::Pass},
        {"as expected, unchecked", Read(false), Kind::Pass, Kind::Fail},
        {"About and Settings swapped", swapped, Kind::Fail, Kind::Pass},
        {"the Active item renamed", renamed, Kind::Fail, Kind::Pass},
        {"no separator", noSeparator, Kind::Fail, Kind::Pass},
        {"no Active item", noActive, Kind::Fail, Kind::Skip},
    };
    for (const auto& c : cases) {
        const MenuSeen seen{.opened = true, .read = c.read};
        EXPECT_EQ(JudgeMenuItems(seen).kind, c.items) << c.what << ": " << JudgeMenuItems(seen).text;
        EXPECT_EQ(JudgeActiveMark(seen, true).kind, c.checked) << c.what << ": " << JudgeActiveMark(seen, true).text;
    }
    // The second argument is the state wanted, so an unchecked item passes when unchecked is what
    // is asked for.
    EXPECT_EQ(JudgeActiveMark({.opened = true, .read = Read(false)}, false).kind, Kind::Pass);
}

// When the items cannot be read, the drawn menu is compared with the checker's own two, checked
// and unchecked. Likeness to either one proves the items; which one it is like gives the mark. A
// menu like neither fails on its items and says nothing about the mark, hence the two Skips.
TEST(MenuTest, ItemsAndTheirMarkAsDrawn) {
    // Under Wine another process's menu answers GetMenuItemCount with -1 (measured).
    const std::string unread = "GetMenuItemCount answers -1 for the menu MN_GETHMENU gives";
    const struct {
        const char* what;
        bool likeChecked;
        bool likeUnchecked;
        Kind items;
        Kind checked;
        Kind unchecked;
    } cases[] = {
        {"the checked one", true, false, Kind::Pass, Kind::Pass, Kind::Fail},
        {"the unchecked one", false, true, Kind::Pass, Kind::Fail, Kind::Pass},
        {"neither", false, false, Kind::Fail, Kind::Skip, Kind::Skip},
    };
    for (const auto& c : cases) {
        const MenuSeen seen{.opened = true,
                            .readUnavailable = unread,
                            .drawnLikeChecked = c.likeChecked,
                            .drawnLikeUnchecked = c.likeUnchecked,
                            .drawnDiffers = "rows 3 to 20 of 79 from the top differ"};
        EXPECT_EQ(JudgeMenuItems(seen).kind, c.items) << c.what;
        EXPECT_EQ(JudgeActiveMark(seen, true).kind, c.checked) << c.what;
        EXPECT_EQ(JudgeActiveMark(seen, false).kind, c.unchecked) << c.what;
    }
    // The Fail must pass on where the pictures differ, since there is no list of items to show
    // instead.
    const MenuSeen neither{.opened = true, .readUnavailable = unread, .drawnDiffers = "rows 3 to 20 of 79"};
    EXPECT_NE(JudgeMenuItems(neither).text.find("rows 3 to 20 of 79"), std::string::npos);
}

// With both ways closed nothing is known about Dozwell's menu, so the verdict is a Skip and not a
// Fail, and it must give both reasons, the one for reading and the one for drawing.
TEST(MenuTest, WhereNeitherWayAnswersEachSays) {
    const MenuSeen seen{.opened = true,
                        .readUnavailable = "GetMenuItemCount answers -1",
                        .drawnUnavailable = "the checker's own menu with Dozwell Active checked and the same menu "
                                            "unchecked look alike on the screen, pixel for pixel"};
    for (const Verdict& verdict : {JudgeMenuItems(seen), JudgeActiveMark(seen, true)}) {
        EXPECT_EQ(verdict.kind, Kind::Skip);
        EXPECT_NE(verdict.text.find("GetMenuItemCount answers -1"), std::string::npos) << verdict.text;
        EXPECT_NE(verdict.text.find("look alike"), std::string::npos) << verdict.text;
    }
}

// The items are filled in although no menu opened, to show that they are then ignored: the failure
// is told once, by the opening, and what depends on it is skipped.
TEST(MenuTest, NoMenuFailsTheOpeningAlone) {
    const MenuSeen none{.opened = false, .read = Read(true)};
    EXPECT_EQ(JudgeMenuOpens(none).kind, Kind::Fail);
    EXPECT_EQ(JudgeMenuItems(none).kind, Kind::Skip);
    EXPECT_EQ(JudgeActiveMark(none, true).kind, Kind::Skip);
    // Opening is judged without any items, read or drawn.
    EXPECT_EQ(JudgeMenuOpens({.opened = true}).kind, Kind::Pass);
}

// The flag decides the verdict; the titles serve the text of a Fail, which quotes the window that
// showed in place of Settings or says that none did.
TEST(MenuTest, ADoubleClickOpensSettings) {
    EXPECT_EQ(JudgeDoubleClick(true, {"Settings"}).kind, Kind::Pass);
    const Verdict about = JudgeDoubleClick(false, {"About Dozwell"});
    EXPECT_EQ(about.kind, Kind::Fail);
    EXPECT_NE(about.text.find("Dozwell showed \"About Dozwell\""), std::string::npos) << about.text;
    EXPECT_NE(JudgeDoubleClick(false, {}).text.find("no window of Dozwell's showed"), std::string::npos);
}

}  // namespace
