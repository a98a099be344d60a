/*
 * Opens, reads, captures and closes popup menus of other processes. Before Dozwell's menu is
 * looked at, the checker starts copies of itself that show a menu of known items, once checked and
 * once unchecked; these tell whether reading across processes works here and give the pictures to
 * compare with. RunMenuProbe is what runs in such a copy. A menu can be read and captured only
 * while it is open, so CloseMenu comes last.
 */
#include "desktop/Menu.h"

#include "changes/Changes.h"
#include "changes/Processes.h"
#include "desktop/Screen.h"
#include "win32/Wait.h"

#include <optional>

namespace {

constexpr const char* ProbeClass = "DozwellCheckMenuProbe";

// The keys go to the menu's window: the menu's own loop reads them from
// its thread's queue, so no window need have the keyboard for it.
void MenuKey(HWND menu, WPARAM key) {
    PostMessageA(menu, WM_KEYDOWN, key, 1);
    // The key-up carries a count of 1 with bits 30 and 31 set, the form Windows gives a key that
    // was down and is let go.
    PostMessageA(menu, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

bool MenuCloses(DWORD process) {
    return WaitUntil(3000, [&] { return ShownMenuOf(process) == nullptr; });
}

// Another process's menu, read item by item; none where it cannot be read.
std::optional<std::vector<check::MenuItem>> ReadMenu(HWND window, std::string& why) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) || answer == 0) {
        why = "its window does not answer MN_GETHMENU";
        return std::nullopt;
    }
    const HMENU menu = reinterpret_cast<HMENU>(answer);
    const int count = GetMenuItemCount(menu);
    if (count < 0) {
        why = "GetMenuItemCount answers -1 for the menu MN_GETHMENU gives (" + ErrorText(GetLastError()) + ")";
        return std::nullopt;
    }
    std::vector<check::MenuItem> items;
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        // Set up afresh for each item, as the call writes the text's length into cch, which must
        // hold the buffer's size again for the next one.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
            why = Format("GetMenuItemInfo fails for item %d (%s)", i, ErrorText(GetLastError()).c_str());
            return std::nullopt;
        }
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        // A separator's text and id are blanked, so that the comparison with ExpectedMenu does not
        // hang on what Windows reports for them.
        items.push_back({.text = separator ? "" : text,
                         .id = separator ? 0 : info.wID,
                         .separator = separator,
                         .checked = (info.fState & MFS_CHECKED) != 0});
    }
    return items;
}

check::Picture PictureOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return SteadyCapture(rect);
}

// The checker's own menu as a process of its own shows it.
struct ProbeLook {
    // FAILED says that no menu was seen at all; UNREAD says why READ is empty though the menu
    // showed.
    std::string failed{};
    std::optional<std::vector<check::MenuItem>> read{};
    std::string unread{};
    check::Picture picture{};
};

ProbeLook LookAtProbe(const Context& context, bool checked) {
    ProbeLook look;
    const Started probe = StartInJob(context.self, checked ? "--menu-probe checked" : "--menu-probe unchecked");
    if (probe.process == nullptr) {
        look.failed = "the checker could not start a copy of itself to show a menu of its own: " + probe.failed;
        return look;
    }
    HWND menu = nullptr;
    if (WaitUntil(5000, [&] { return (menu = ShownMenuOf(probe.id)) != nullptr; })) {
        look.read = ReadMenu(menu, look.unread);
        look.picture = PictureOf(menu);
        CloseMenu(probe.id, menu);
    } else {
        look.failed = "the checker's own copy showed no menu within 5 s";
    }
    // Closing its menu lets the copy run to its end; one still there after 5 s is ended by force,
    // so that it does not linger.
    if (WaitForSingleObject(probe.process, 5000) != WAIT_OBJECT_0) TerminateProcess(probe.process, 1);
    CloseHandle(probe.process);
    return look;
}

// Measured once a run: whether another process's menu can be read, and the
// pictures of the checker's own menus to hold Dozwell's against.
struct Controls {
    std::string readUnavailable;
    std::string drawnUnavailable;
    check::Picture checked;
    check::Picture unchecked;
};

Controls MeasureControls(const Context& context) {
    Controls controls;
    const ProbeLook checked = LookAtProbe(context, true);
    const ProbeLook unchecked = LookAtProbe(context, false);
    if (!checked.failed.empty()) {
        // The checked copy serves both measurements, so its failure rules out both; the unchecked
        // one is needed for the pictures alone.
        controls.readUnavailable = controls.drawnUnavailable = checked.failed;
        return controls;
    }
    if (!checked.read)
        controls.readUnavailable = "the menu of a copy of the checker's own: " + checked.unread;
    else if (*checked.read != check::ExpectedMenu(true))
        controls.readUnavailable = "the menu of a copy of the checker's own reads " + check::ItemsText(*checked.read) +
                                   ", not the items it has";
    controls.checked = checked.picture;
    controls.unchecked = unchecked.picture;
    if (!unchecked.failed.empty())
        controls.drawnUnavailable = unchecked.failed;
    else
        controls.drawnUnavailable = check::NotToldApart(
            {{"the checker's own menu with Dozwell Active checked", checked.picture},
             {"the same menu unchecked", unchecked.picture}});
    return controls;
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Ends by itself should its parent never close its menu.
    if (message == WM_TIMER) EndMenu();
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace


HWND ShownMenuOf(DWORD process) { return FindWindowOf(process, "#32768", nullptr, Shown::Only); }

HWND OpenTrayMenu(const Dozwell& dozwell) {
    PostMessageA(dozwell.window, TrayCallbackMessage, 1, WM_RBUTTONUP);
    HWND menu = nullptr;
    WaitUntil(3000, [&] { return (menu = ShownMenuOf(dozwell.id)) != nullptr; });
    return menu;
}

bool ChooseFromMenu(const Dozwell& dozwell, HWND menu, char letter) {
    // Virtual-key codes of letters are those of the capitals: 'o', 111, becomes 111 - 97 + 65 =
    // 79, the O key, where 111 itself would be another key.
    MenuKey(menu, static_cast<WPARAM>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
    return MenuCloses(dozwell.id);
}

bool CloseMenu(DWORD process, HWND menu) {
    MenuKey(menu, VK_ESCAPE);
    return MenuCloses(process);
}

check::MenuSeen LookAtTrayMenu(const Context& context, const Dozwell& dozwell) {
    // Comes before the measuring, as the copies open their menus where the cursor is.
    MoveCursor(MiddlePoint());
    // Measured at the first call and kept for the rest of the run, so a later CONTEXT has no part
    // in it. The copies are done with before Dozwell's menu is opened.
    static const Controls controls = MeasureControls(context);
    check::MenuSeen seen;
    seen.readUnavailable = controls.readUnavailable;
    seen.drawnUnavailable = controls.drawnUnavailable;
    HWND menu = OpenTrayMenu(dozwell);
    seen.opened = menu != nullptr;
    if (!seen.opened) return seen;
    // Reading and drawing are taken separately: where one is unavailable, the other may still tell
    // whether the item is checked.
    if (seen.readUnavailable.empty()) {
        std::string why;
        const auto read = ReadMenu(menu, why);
        if (read)
            seen.read = *read;
        else
            seen.readUnavailable = "Dozwell's menu: " + why;
    }
    if (seen.drawnUnavailable.empty()) {
        const check::Picture picture = PictureOf(menu);
        seen.drawnLikeChecked = picture == controls.checked;
        seen.drawnLikeUnchecked = picture == controls.unchecked;
        seen.drawnDiffers = check::Differences(picture, controls.checked);
    }
    CloseMenu(dozwell.id, menu);
    return seen;
}

int RunMenuProbe(bool checked) {
    HWND window = MakeHiddenWindow(ProbeClass, ProbeProc);
    if (window == nullptr) return 1;
    HMENU menu = CreatePopupMenu();
    for (const auto& item : check::ExpectedMenu(checked)) {
        if (item.separator)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), item.id, item.text.c_str());
    }
    // The 20 s outlast the parent's wait of up to 5 s for the menu to show; the timer's messages
    // reach ProbeProc through the menu's own loop.
    SetTimer(window, 1, 20000, nullptr);
    // Needed before TrackPopupMenu: a menu whose owner is not in front does not close when the
    // user clicks elsewhere.
    SetForegroundWindow(window);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Returns only once the menu is closed, so the menu and its window are destroyed after their
    // last use.
    TrackPopupMenu(menu, 0, cursor.x, cursor.y, 0, window, nullptr);
    DestroyMenu(menu);
    DestroyWindow(window);
    return 0;
}
