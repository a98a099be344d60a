// The tray menu as Dozwell shows it, read where Windows lets one process
// read another's menu, or else as drawn, against menus of the checker's
// own with the items Dozwell's should have. Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <string>
#include <vector>

namespace check {

struct MenuItem {
    std::string text{};  // with its & before the underlined letter
    unsigned id = 0;
    bool separator = false;
    bool checked = false;
    bool operator==(const MenuItem&) const = default;
};

// The tray menu's items from the top: About, Settings, a separator, the
// Dozwell Active item (checked as asked) and Exit.
std::vector<MenuItem> ExpectedMenu(bool activeChecked);

// "&About... (102), &Settings... (103), a separator, D&ozwell Active (104, checked), &Exit (101)".
std::string ItemsText(const std::vector<MenuItem>& items);

struct MenuSeen {
    bool opened = false;  // a menu of Dozwell's showed
    // Read: another process's menu, read as the checker's own probe's was.
    std::string readUnavailable{};  // why it cannot be read here; empty: it was read
    std::vector<MenuItem> read{};
    // Drawn: against the checker's own menus of the expected items, drawn
    // the same way with the Dozwell Active item checked and unchecked.
    std::string drawnUnavailable{};  // why the pictures cannot tell; empty: they can
    bool drawnLikeChecked = false;
    bool drawnLikeUnchecked = false;
    std::string drawnDiffers{};  // where it differs from the checked one, in words
};

// menu.opens: a right click's message opened a menu.
Verdict JudgeMenuOpens(const MenuSeen& seen);
// menu.items: the expected items in their order, check mark aside.
Verdict JudgeMenuItems(const MenuSeen& seen);
// The Dozwell Active item checked (WANTCHECKED) or not.
Verdict JudgeActiveMark(const MenuSeen& seen, bool wantChecked);

// menu.double-click: whether the Settings dialog came within 3 s of the
// tray's callback message for a double click, and the titles of the windows
// of Dozwell's that showed then.
Verdict JudgeDoubleClick(bool settings, const std::vector<std::string>& shown);

}  // namespace check
