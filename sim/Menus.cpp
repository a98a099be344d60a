// Menus built from the program's menu template, and the popup menu's own
// message loop while the user has it open.
#include "Internal.h"
#include "ResFile.h"

#include <memory>
#include <optional>

namespace Sim {
namespace {

struct MenuEntry {
    UINT id = 0;
    std::string text;
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    HMENU popup = nullptr;
};

struct Menu {
    std::string label;  // "menu 100", its first popup "menu 100/0"
    std::vector<MenuEntry> entries;
};

// The popup being tracked. Only one at a time, as on Windows.
struct Tracking {
    HMENU menu;
    HWND owner;
    POINT position;
    bool closed;
    UINT chosen;  // 0: dismissed
};

constexpr std::uintptr_t MenuHandleBase = 0x20000;
constexpr std::uintptr_t MenuHandleStep = 0x10;
constexpr UINT ByPosition = 0x400;  // MF_BYPOSITION; the program addresses items by command only
constexpr UINT KeptTemplateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED;

std::vector<std::unique_ptr<Menu>> Menus;
std::optional<Tracking> Tracked;

Menu* FindMenu(HMENU menu) {
    const auto value = reinterpret_cast<std::uintptr_t>(menu);
    if (value < MenuHandleBase || (value - MenuHandleBase) % MenuHandleStep != 0) return nullptr;
    const std::size_t index = (value - MenuHandleBase) / MenuHandleStep;
    return index < Menus.size() ? Menus[index].get() : nullptr;
}

std::string MenuLabel(HMENU menu) {
    if (menu == nullptr) return "NULL";
    const Menu* found = FindMenu(menu);
    return found ? found->label : Internal::Hex(reinterpret_cast<std::uintptr_t>(menu));
}

HMENU Build(const std::vector<Res::MenuItem>& items, const std::string& label) {
    Menus.push_back(std::make_unique<Menu>());
    Menu& menu = *Menus.back();
    menu.label = label;
    const HMENU handle = reinterpret_cast<HMENU>(MenuHandleBase + MenuHandleStep * (Menus.size() - 1));
    for (const Res::MenuItem& item : items) {
        MenuEntry entry;
        entry.id = item.Id;
        entry.text = item.Text;
        entry.flags = item.Flags & KeptTemplateFlags;
        if (item.Flags & Res::MenuPopup) {
            entry.flags |= MF_POPUP;
            entry.popup = Build(item.Children, label + "/" + std::to_string(menu.entries.size()));
        } else if ((item.Flags & MF_SEPARATOR) || (item.Id == 0 && item.Text.empty())) {
            // The standard template writes a separator as an empty item without a command.
            entry.flags |= MF_SEPARATOR;
        }
        menu.entries.push_back(std::move(entry));
    }
    return handle;
}

// A command item, looked for in the sub-menus too, as MF_BYCOMMAND does.
MenuEntry* FindCommand(HMENU menu, UINT id) {
    Menu* found = FindMenu(menu);
    if (found == nullptr) return nullptr;
    for (MenuEntry& entry : found->entries) {
        if (entry.popup != nullptr) {
            if (MenuEntry* inner = FindCommand(entry.popup, id)) return inner;
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

std::string CheckLabel(UINT check) {
    std::string label = check & ByPosition ? "MF_BYPOSITION" : "MF_BYCOMMAND";
    label += check & MF_CHECKED ? " | MF_CHECKED" : " | MF_UNCHECKED";
    const UINT rest = check & ~(ByPosition | MF_CHECKED);
    if (rest != 0) label += " | " + Internal::Hex(rest);
    return label;
}

}  // namespace

std::vector<MenuItemState> MenuItems(HMENU menu) {
    std::vector<MenuItemState> items;
    if (const Menu* found = FindMenu(menu))
        for (const MenuEntry& entry : found->entries)
            items.push_back({entry.id, entry.text, (entry.flags & MF_SEPARATOR) != 0, (entry.flags & MF_CHECKED) != 0,
                             entry.popup != nullptr});
    return items;
}

bool MenuItemChecked(HMENU menu, UINT id) {
    const MenuEntry* entry = FindCommand(menu, id);
    return entry != nullptr && (entry->flags & MF_CHECKED) != 0;
}

HMENU OpenMenu() { return Tracked && !Tracked->closed ? Tracked->menu : nullptr; }
POINT OpenMenuPosition() { return Tracked ? Tracked->position : POINT{0, 0}; }

// The user's click ends the menu's loop when the loop next looks, at this
// same time; the wake-up message goes to no window.
void ChooseMenuItem(UINT id) {
    if (OpenMenu() == nullptr) return;
    const MenuEntry* entry = FindCommand(Tracked->menu, id);
    if (entry == nullptr || (entry->flags & (MF_GRAYED | MF_DISABLED))) return;
    Tracked->closed = true;
    Tracked->chosen = id;
    Internal::PostQuietly(nullptr, 0, 0, 0);
}

void DismissMenu() {
    if (OpenMenu() == nullptr) return;
    Tracked->closed = true;
    Tracked->chosen = 0;
    Internal::PostQuietly(nullptr, 0, 0, 0);
}

namespace Internal {

// The menu's loop ends once the window that took its place has gone.
void CancelMenu() {
    if (OpenMenu() == nullptr) return;
    Tracked->closed = true;
    Tracked->chosen = 0;
}

HMENU LoadMenuResource(HINSTANCE instance, LPCSTR name) {
    const std::vector<std::uint8_t>* data = FindResource(instance, ResMenu, name);
    if (data == nullptr) return nullptr;
    const auto items = Res::DecodeMenu(*data);
    if (!items) return nullptr;
    return Build(*items, "menu " + ResourceLabel(name));
}

void ResetMenus() {
    Menus.clear();
    Tracked.reset();
}

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

HMENU WINAPI GetMenu(HWND window) {
    SIM_LOG("GetMenu(" + Sim::Label(window) + ")");
    const SimWindow* found = FindWindow(window);
    return found != nullptr && found->alive ? found->menu : nullptr;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    SIM_LOG("GetSubMenu(" + Sim::MenuLabel(menu) + ", " + std::to_string(position) + ")");
    const Sim::Menu* found = Sim::FindMenu(menu);
    if (found == nullptr || position < 0 || static_cast<std::size_t>(position) >= found->entries.size()) return nullptr;
    return found->entries[static_cast<std::size_t>(position)].popup;
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    SIM_LOG("CheckMenuItem(" + Sim::MenuLabel(menu) + ", " + std::to_string(item) + ", " + Sim::CheckLabel(check) +
            ")");
    Sim::MenuEntry* entry = nullptr;
    if (check & Sim::ByPosition) {
        Sim::Menu* found = Sim::FindMenu(menu);
        if (found != nullptr && item < found->entries.size()) entry = &found->entries[item];
    } else {
        entry = Sim::FindCommand(menu, item);
    }
    if (entry == nullptr) return static_cast<DWORD>(-1);
    const DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

// The menu runs its own loop until the user chooses or clicks elsewhere; the
// program's other messages, timer ticks among them, go on being dispatched.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
    SIM_LOG("TrackPopupMenu(" + Sim::MenuLabel(menu) + ", " + std::to_string(flags) + ", " + std::to_string(x) + ", " +
            std::to_string(y) + ", " + std::to_string(reserved) + ", " + Sim::Label(owner) + ", " +
            (rect ? "rect" : "NULL") + ")");
    if (Sim::FindMenu(menu) == nullptr || !Sim::IsWindow(owner) || Sim::Tracked) return FALSE;
    Deliver(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    Sim::Tracked = Sim::Tracking{menu, owner, {x, y}, false, 0};
    MSG msg;
    while (!Sim::Tracked->closed) {
        if (!NextMessage(msg)) {
            RepostQuit(msg);
            break;
        }
        Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    const UINT chosen = Sim::Tracked->closed ? Sim::Tracked->chosen : 0;
    Sim::Tracked.reset();
    if (chosen != 0) PostQuietly(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
