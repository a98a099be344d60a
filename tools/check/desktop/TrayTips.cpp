/*
 * Finds out by which of two routes tips can be read on this desktop, then reads Dozwell's tip by
 * that route. The first route walks the accessible tree of the taskbar and its overflow window for
 * names; the second rests the cursor on an icon and reads the tooltip the shell shows. FindTipWay
 * tries both on the probe's icon, whose tip is known, and its TipWay is then handed to DozwellTip.
 * Reading by tooltip moves the real cursor, which is left at MiddlePoint() afterwards.
 */
#include "desktop/TrayTips.h"

#include "changes/Changes.h"
#include "desktop/Dialogs.h"
#include "desktop/TrayIcon.h"
#include "win32/Wait.h"

#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace {

// Every name below ACCESSIBLE, to a depth the taskbar's tree stays within.
void CollectNames(IAccessible* accessible, std::vector<std::string>& names, int depth) {
    // The root is depth 0 and a depth of 8 is still listed, so names come from at most nine levels
    // of children. A failed count, or none, just ends this branch and keeps the names gathered so
    // far.
    long count = 0;
    if (depth > 8 || FAILED(accessible->get_accChildCount(&count)) || count <= 0) return;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(accessible, 0, count, children.data(), &got))) return;
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner)))) {
                // An object gives its own name when asked for CHILDID_SELF. The name is taken
                // before the descent, so a parent's name stands ahead of its children's.
                VARIANT self;
                VariantInit(&self);
                self.vt = VT_I4;
                self.lVal = CHILDID_SELF;
                BSTR name = nullptr;
                if (SUCCEEDED(inner->get_accName(self, &name)) && name != nullptr) {
                    names.push_back(Utf8(std::wstring(name)));
                    SysFreeString(name);
                }
                CollectNames(inner, names, depth + 1);
                inner->Release();
            }
        } else if (child.vt == VT_I4) {
            // A child given as a number is a simple element with no IAccessible of its own: its
            // parent answers for it, and there is nothing below it to walk.
            BSTR name = nullptr;
            if (SUCCEEDED(accessible->get_accName(child, &name)) && name != nullptr) {
                names.push_back(Utf8(std::wstring(name)));
                SysFreeString(name);
            }
        }
        // Gives back the reference that AccessibleChildren put in the VARIANT. The one
        // QueryInterface added for inner is released separately above.
        VariantClear(&child);
    }
}

// The accessible names in the taskbar and its overflow area.
std::vector<std::string> TrayNames() {
    std::vector<std::string> names;
    for (const char* className : {"Shell_TrayWnd", "NotifyIconOverflowWindow"}) {
        HWND window = FindWindowA(className, nullptr);
        IAccessible* accessible = nullptr;
        if (window == nullptr ||
            FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&accessible))))
            continue;
        CollectNames(accessible, names, 0);
        accessible->Release();
    }
    return names;
}

// Looked up anew at each call, so a restarted shell is followed. The result is 0 while there is no
// taskbar.
DWORD ShellProcess() {
    DWORD process = 0;
    GetWindowThreadProcessId(FindWindowA("Shell_TrayWnd", nullptr), &process);
    return process;
}

// Tied to the taskbar's process, so that a tooltip of some other program is not taken for the
// tray's.
HWND ShownTooltip() { return FindWindowOf(ShellProcess(), "tooltips_class32", nullptr, Shown::Only); }

// The tooltip that shows while the cursor rests on RECT's middle. A small
// move over the icon is what starts the shell's tooltip timer.
std::optional<std::string> HoverTip(const RECT& rect) {
    // The cursor first leaves the icon and any tooltip still up is waited out, or the text of an
    // earlier hover could be read as this icon's.
    MoveCursor(MiddlePoint());
    WaitUntil(3000, [] { return ShownTooltip() == nullptr; });
    const POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MoveCursor(middle);
    Sleep(100);
    MoveCursor({middle.x + 1, middle.y + 1});
    std::optional<std::string> tip;
    // A tooltip can be up before it has its text, so an empty text does not end the wait; the
    // window is looked up again at each try.
    WaitUntil(4000, [&] {
        HWND shown = ShownTooltip();
        if (shown != nullptr) tip = ControlText(shown);
        return tip && !tip->empty();
    });
    MoveCursor(MiddlePoint());
    WaitUntil(3000, [] { return ShownTooltip() == nullptr; });
    if (tip && tip->empty()) tip.reset();
    return tip;
}

}  // namespace

// Names are tried first because they need no cursor movement; hovering is the fallback. When both
// fail, the reason joins what each of them found.
TipWay FindTipWay(const TrayView& view) {
    TipWay found;
    if (view.probe == nullptr) {
        found.unavailable = "the checker's probe icon is not in the tray (" + view.seen.unplaced + ")";
        return found;
    }
    // The accessible calls are COM calls, so the thread enters its apartment before the first
    // TrayNames. DozwellTip does not do this itself and counts on having been preceded by this
    // call on the same thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto names = TrayNames();
    if (std::find(names.begin(), names.end(), ProbeTip) != names.end())
        return {.unavailable = {}, .byName = true, .way = "the accessible names of the notification area's buttons"};
    const std::string byName = Format("the %u accessible names in the taskbar do not include the checker's probe's tip",
                                      static_cast<unsigned>(names.size()));
    const auto rect = ProbeIconRect(view);
    const auto tip = rect ? HoverTip(*rect) : std::nullopt;
    // An empty optional never equals a string, so a missing tooltip falls through to the reason
    // below just as a wrong text does.
    if (tip == std::string(ProbeTip))
        return {.unavailable = {}, .byName = false, .way = "the tooltip shown while the cursor rests on the icon"};
    found.unavailable = byName + "; resting the cursor on the probe's icon showed " +
                        (tip ? "the tooltip \"" + *tip + "\"" : std::string("no tooltip with a text")) + " within 4 s";
    return found;
}

// Needs the TipWay that FindTipWay gave for the same view. By name, the exact tip wins; otherwise
// the first name starting with "Dozwell" is returned, so that the caller can report what was there
// instead.
std::optional<std::string> DozwellTip(const TipWay& way, const TrayView& view, const Dozwell& dozwell,
                                      const std::string& expected) {
    if (!way.unavailable.empty()) return std::nullopt;
    if (way.byName) {
        const auto names = TrayNames();
        if (std::find(names.begin(), names.end(), expected) != names.end()) return expected;
        for (const auto& name : names)
            if (name.rfind("Dozwell", 0) == 0) return name;
        return std::nullopt;
    }
    const auto rect = DozwellIconRect(view, dozwell);
    return rect ? HoverTip(*rect) : std::nullopt;
}
