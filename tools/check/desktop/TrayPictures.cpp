/*
 * Takes reference pictures of Dozwell's tray icons by showing them on probe icons of the checker's
 * own, and tells by them which picture Dozwell's icon shows. OpenTrayView settles how icons are
 * placed, by Shell_NotifyIconGetRect or by the icon windows of Wine's tray, and the later lookups
 * follow its byRect. In Wine's tray an icon is known only by elimination, so the list of other
 * icons must be taken before Dozwell's comes. CloseTrayView frees the probe icons, their window
 * and the loaded executable. FindPresenceWay and DozwellIconThere answer the smaller question of
 * whether the icon is there, with no pictures.
 */
#include "desktop/TrayPictures.h"

#include "desktop/Screen.h"
#include "desktop/TrayIcon.h"
#include "win32/Wait.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr const char* ProbeClass = "DozwellCheckPictureProbe";

// The judge's name for each picture beside its resource ID in Dozwell's executable. OpenTrayView
// puts them on probe icon 1 one by one and records what the screen then shows.
const struct {
    const char* name;
    WORD id;
} Pictures[] = {{check::ActivePicture, ActiveIcon},
                {check::InactivePicture, InactiveIcon},
                {check::NowPicture, NowIcon},
                {check::NeverPicture, NeverIcon}};

bool IsTrayIconWindow(HWND window) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpA(className, "__wine_tray_icon") == 0 || lstrcmpA(className, "__winex11_tray_icon") == 0;
}

BOOL CALLBACK CollectIcon(HWND window, LPARAM param) {
    RECT rect = {};
    if (IsWindowVisible(window) && IsTrayIconWindow(window) && GetWindowRect(window, &rect) && !IsRectEmpty(&rect))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Wine 8 shows its icons in a window titled "Wine System Tray", Wine 10 in
// its taskbar's; each shown only while it holds an icon.
BOOL CALLBACK CollectTray(HWND window, LPARAM param) {
    RECT client = {};
    if (!IsWindowVisible(window) || !GetClientRect(window, &client) || IsRectEmpty(&client)) return TRUE;
    char className[64] = {};
    char title[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    if (lstrcmpA(className, "Shell_TrayWnd") == 0 || lstrcmpA(title, "Wine System Tray") == 0)
        EnumChildWindows(window, CollectIcon, param);
    return TRUE;
}

std::vector<HWND> Without(std::vector<HWND> icons, const std::vector<HWND>& known) {
    std::erase_if(icons, [&](HWND icon) { return std::find(known.begin(), known.end(), icon) != known.end(); });
    return icons;
}

std::optional<RECT> RectOf(HWND window) {
    RECT rect = {};
    if (window == nullptr || !GetWindowRect(window, &rect)) return std::nullopt;
    return rect;
}

bool ProbeIcon(const TrayView& view, UINT id, DWORD message, WORD picture) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = view.probe;
    icon.uID = id;
    icon.uFlags = NIF_ICON | NIF_TIP;
    // As Dozwell loads it: LoadIcon's size, from its own resources. The
    // shell keeps a copy.
    icon.hIcon = static_cast<HICON>(LoadImageA(view.exe, MAKEINTRESOURCEA(picture), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    lstrcpyA(icon.szTip, ProbeTip);
    const bool taken = Shell_NotifyIconA(message, &icon) != FALSE;
    if (icon.hIcon != nullptr) DestroyIcon(icon.hIcon);
    return taken;
}

std::optional<RECT> ProbeRect(const TrayView& view, std::size_t index) {
    // Index 0 is icon ID 1 and index 1 is ID 2; probeIcons has the same order, as the icons are
    // added in that order.
    if (view.byRect) return IconRect(view.probe, static_cast<UINT>(index + 1));
    return index < view.probeIcons.size() ? RectOf(view.probeIcons[index]) : std::nullopt;
}

// Adds the probe's icon ID, and, by Wine's tray, finds its window: the one
// new window.
std::string AddProbeIcon(TrayView& view, UINT id, const std::vector<HWND>& dozwells) {
    // Listed before the add, so that one window is left over: with one other icon, Dozwell's and
    // the first probe's known, the tray shows four after the second add and Without leaves the
    // fourth.
    std::vector<HWND> known = view.others;
    known.insert(known.end(), dozwells.begin(), dozwells.end());
    known.insert(known.end(), view.probeIcons.begin(), view.probeIcons.end());
    if (!ProbeIcon(view, id, NIM_ADD, ActiveIcon)) return "the shell refused the checker's probe icon";
    if (view.byRect) {
        if (!WaitUntil(3000, [&] { return IconRect(view.probe, id).has_value(); }))
            return "Shell_NotifyIconGetRect does not find the checker's probe icon";
        return {};
    }
    std::vector<HWND> added;
    WaitUntil(3000, [&] { return (added = Without(WineTrayIcons(), known)).size() == 1; });
    if (added.size() != 1)
        return "Wine's tray showed " + std::to_string(added.size()) + " new icon windows for the checker's probe icon, not one";
    view.probeIcons.push_back(added.front());
    return {};
}

check::Picture PictureAt(const std::optional<RECT>& rect) {
    return rect ? SteadyCapture(*rect, 600) : check::Picture{};
}

}  // namespace

std::vector<HWND> WineTrayIcons() {
    std::vector<HWND> icons;
    EnumWindows(CollectTray, reinterpret_cast<LPARAM>(&icons));
    return icons;
}

TrayView OpenTrayView(const Context& context, const Dozwell& dozwell, const std::vector<HWND>& others) {
    TrayView view;
    view.others = others;
    const std::string noRect = IconLookupUnavailable();
    view.byRect = noRect.empty();
    // Dozwell may not have added its icon yet. A timeout is no failure by itself: with Wine's tray
    // the count below decides.
    WaitUntil(3000, [&] { return view.byRect ? HasIcon(dozwell.window, 1) : WineTrayIcons().size() > others.size(); });
    // With Shell_NotifyIconGetRect this stays empty, as icons are then asked for by window and ID.
    const std::vector<HWND> dozwells = view.byRect ? std::vector<HWND>() : Without(WineTrayIcons(), others);
    if (!view.byRect && dozwells.size() != 1) {
        view.seen.unplaced = noRect + "; nor can Wine's tray place them: it shows " + std::to_string(dozwells.size()) +
                             " icon windows that came with Dozwell, not one";
        view.unavailable = check::PicturesUnavailable(view.seen);
        return view;
    }
    view.exe = LoadLibraryExA(context.exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    view.probe = MakeHiddenWindow(ProbeClass);
    if (view.exe == nullptr || view.probe == nullptr) {
        view.seen.unplaced = "the checker could not load Dozwell.exe's pictures for its probe icons (" +
                             ErrorText(GetLastError()) + ")";
    } else {
        // The second icon is a twin of the first, and is not tried once the first has failed.
        for (const UINT id : {1u, 2u})
            if (view.seen.unplaced.empty()) {
                const std::string failed = AddProbeIcon(view, id, dozwells);
                if (!failed.empty())
                    view.seen.unplaced = (view.byRect ? "" : noRect + "; by Wine's tray: ") + failed;
            }
    }
    if (view.seen.unplaced.empty()) {
        // Both show the Active picture, so a difference comes from the tray or the capture and not
        // from the icon; comparing pictures would then mean little.
        view.seen.twinsAlike = PictureAt(ProbeRect(view, 0)) == PictureAt(ProbeRect(view, 1));
        for (const auto& picture : Pictures) {
            ProbeIcon(view, 1, NIM_MODIFY, picture.id);
            view.seen.pictures.push_back({picture.name, PictureAt(ProbeRect(view, 0))});
        }
        // Back to the picture it was added with, now that the references are taken.
        ProbeIcon(view, 1, NIM_MODIFY, ActiveIcon);
    }
    view.unavailable = check::PicturesUnavailable(view.seen);
    return view;
}

namespace {

DWORD WINAPI DeleteSecondIcon(void* probe) {
    DeleteIcon(static_cast<HWND>(probe), 2);
    return 0;
}

}  // namespace

// The icons go before their window, and the window before the loaded executable. The view is
// emptied at the end, so closing it twice does nothing more.
void CloseTrayView(TrayView& view) {
    if (view.probe != nullptr) {
        // Wine's tray answers a delete only seconds after it took the icon
        // away: both are asked at once, and the window goes after them.
        HANDLE second = CreateThread(nullptr, 0, DeleteSecondIcon, view.probe, 0, nullptr);
        DeleteIcon(view.probe, 1);
        if (second != nullptr) {
            WaitForSingleObject(second, 10000);
            CloseHandle(second);
        }
        DestroyWindow(view.probe);
    }
    if (view.exe != nullptr) FreeLibrary(view.exe);
    view = {};
}

std::optional<RECT> DozwellIconRect(const TrayView& view, const Dozwell& dozwell) {
    if (view.byRect) return IconRect(dozwell.window, 1);
    // The other icons and the probes' windows are known by now, so what remains should be
    // Dozwell's alone; with none or several left, no place is given rather than a guessed one.
    std::vector<HWND> known = view.others;
    known.insert(known.end(), view.probeIcons.begin(), view.probeIcons.end());
    const std::vector<HWND> dozwells = Without(WineTrayIcons(), known);
    if (dozwells.size() != 1) return std::nullopt;
    return RectOf(dozwells.front());
}

std::optional<RECT> ProbeIconRect(const TrayView& view) { return ProbeRect(view, 0); }

check::IconSeen LookAtIcon(const TrayView& view, const Dozwell& dozwell, const std::string& when,
                           const std::optional<std::string>& unlike, DWORD ms) {
    check::IconSeen seen{.when = when};
    // Run again until it returns true; seen keeps the last look, also after a timeout.
    const auto look = [&] {
        const auto rect = DozwellIconRect(view, dozwell);
        seen.found = rect.has_value();
        seen.shows = seen.found ? check::WhichPicture(SteadyCapture(*rect, 300), view.seen.pictures) : std::nullopt;
        // Without UNLIKE the first look that finds the icon ends the wait. With it, a picture that
        // matches no reference also counts as different, as an empty optional is unequal to a
        // name.
        return seen.found && (!unlike || seen.shows != unlike);
    };
    WaitUntil(ms, look, 50);
    return seen;
}

PresenceWay FindPresenceWay() {
    PresenceWay way;
    const std::string noRect = IconLookupUnavailable();
    way.byRect = noRect.empty();
    if (way.byRect) return way;
    // Must be listed before Dozwell's icon comes, since DozwellIconThere takes whatever is not in
    // this list for Dozwell's.
    way.others = WineTrayIcons();
    HWND probe = MakeHiddenWindow(ProbeClass);
    std::vector<HWND> added;
    const bool taken = probe != nullptr && ShowProbeIcon(probe, NIM_ADD);
    if (taken) WaitUntil(3000, [&] { return (added = Without(WineTrayIcons(), way.others)).size() == 1; });
    if (taken) ShowProbeIcon(probe, NIM_DELETE);
    // The probe's window has to be gone as well, or it would later be taken for Dozwell's icon.
    const bool gone = taken && WaitUntil(6000, [&] { return Without(WineTrayIcons(), way.others).empty(); });
    if (probe != nullptr) DestroyWindow(probe);
    if (!taken)
        way.unavailable = noRect + "; and the shell refused the checker's probe icon";
    else if (added.size() != 1)
        way.unavailable = noRect + "; nor does Wine's tray show the checker's probe icon as a window of its own";
    else if (!gone)
        way.unavailable = noRect + "; nor does Wine's tray take the window of the checker's probe icon away within 6 s of "
                                   "its delete";
    return way;
}

bool DozwellIconThere(const PresenceWay& way, const Dozwell& dozwell) {
    if (way.byRect) return HasIcon(dozwell.window, 1);
    return !Without(WineTrayIcons(), way.others).empty();
}
