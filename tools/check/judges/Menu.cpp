/*
 * Judges Dozwell's tray menu by the items read from it or, where reading is unavailable, by how
 * its picture compares with the checker's own menus. JudgeMenuItems and JudgeActiveMark try the
 * two in that order and skip when neither can be had. They also skip when no menu opened, which
 * JudgeMenuOpens alone reports as a failure. The check mark is left to JudgeActiveMark, so a wrong
 * mark does not fail the items too.
 */
#include "judges/Menu.h"

#include <algorithm>

namespace check {

namespace {

constexpr unsigned ActiveId = 104;

// Works on its own copy, so the marks as read remain for the failure text.
std::vector<MenuItem> Unmarked(std::vector<MenuItem> items) {
    for (auto& item : items) item.checked = false;
    return items;
}

std::string BothUnavailable(const MenuSeen& seen) {
    return "another process's menu cannot be read here (" + seen.readUnavailable +
           "), nor told by its picture (" + seen.drawnUnavailable + ")";
}

}  // namespace

// The order counts as well as the contents, since the vectors are compared item by item.
std::vector<MenuItem> ExpectedMenu(bool activeChecked) {
    return {{.text = "&About...", .id = 102},
            {.text = "&Settings...", .id = 103},
            {.separator = true},
            {.text = "D&ozwell Active", .id = ActiveId, .checked = activeChecked},
            {.text = "&Exit", .id = 101}};
}

std::string ItemsText(const std::vector<MenuItem>& items) {
    std::string text;
    for (const auto& item : items) {
        text += text.empty() ? "" : ", ";
        text += item.separator ? "a separator"
                               : item.text + " (" + std::to_string(item.id) + (item.checked ? ", checked" : "") + ")";
    }
    return text.empty() ? "no items" : text;
}

Verdict JudgeMenuOpens(const MenuSeen& seen) {
    if (!seen.opened)
        return Fail("no menu of Dozwell's within 3 s of the tray's callback message for a right click (WM_RBUTTONUP)");
    return Pass();
}

Verdict JudgeMenuItems(const MenuSeen& seen) {
    if (!seen.opened) return Skip("no menu of Dozwell's opened to look at");
    const auto expected = ExpectedMenu(false);
    if (seen.readUnavailable.empty()) {
        // Both sides have their marks cleared, so item 104 read as checked still passes here.
        if (Unmarked(seen.read) != expected)
            return Fail("it reads " + ItemsText(seen.read) + ", where " + ItemsText(expected) + " were expected");
        return Pass("as read: " + ItemsText(Unmarked(seen.read)));
    }
    if (!seen.drawnUnavailable.empty()) return Skip(BothUnavailable(seen));
    // Either picture will do, as the two differ in the mark of the Active item, which is not
    // judged here.
    if (seen.drawnLikeChecked || seen.drawnLikeUnchecked)
        return Pass("as drawn, pixel for pixel the checker's own menu of " + ItemsText(expected));
    return Fail("as drawn it is not the checker's own menu of " + ItemsText(expected) + ": " + seen.drawnDiffers);
}

Verdict JudgeActiveMark(const MenuSeen& seen, bool wantChecked) {
    const std::string want = wantChecked ? "checked" : "not checked";
    if (!seen.opened) return Skip("no menu of Dozwell's opened to look at");
    if (seen.readUnavailable.empty()) {
        // Looks by id, not by text, and passes over separators, so one that carried the same id
        // could not be taken for the item.
        const auto active = std::find_if(seen.read.begin(), seen.read.end(),
                                         [](const MenuItem& item) { return item.id == ActiveId && !item.separator; });
        if (active == seen.read.end()) return Skip("the menu has no Dozwell Active item (104) to look at");
        if (active->checked != wantChecked)
            return Fail("the Dozwell Active item reads " + std::string(active->checked ? "checked" : "not checked") +
                        ", where it should be " + want);
        return Pass("as read: " + want);
    }
    if (!seen.drawnUnavailable.empty()) return Skip(BothUnavailable(seen));
    // Past this test at least one picture matched, so drawnLikeChecked alone tells the mark: false
    // means the unchecked one did.
    if (!seen.drawnLikeChecked && !seen.drawnLikeUnchecked)
        return Skip("the menu as drawn is neither of the checker's own, so its check mark cannot be told by the "
                    "picture");
    if (seen.drawnLikeChecked != wantChecked)
        return Fail("as drawn, the Dozwell Active item is " +
                    std::string(seen.drawnLikeChecked ? "checked" : "not checked") + ", where it should be " + want);
    return Pass("as drawn: " + want);
}

Verdict JudgeDoubleClick(bool settings, const std::vector<std::string>& shown) {
    if (settings) return Pass();
    std::string titles;
    // Each title is quoted, so a window with an empty title still shows as "" and is not reported
    // as no window at all.
    for (const auto& title : shown) titles += (titles.empty() ? "\"" : ", \"") + title + "\"";
    return Fail("no Settings dialog of Dozwell's within 3 s of the tray's callback message for a double click "
                "(WM_LBUTTONDBLCLK)" +
                (titles.empty() ? std::string("; no window of Dozwell's showed") : "; Dozwell showed " + titles));
}

}  // namespace check
