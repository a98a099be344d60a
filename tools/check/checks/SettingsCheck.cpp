// The Settings dialog, opened from the menu and worked as a user works it:
// it shows the stored settings; a click on a button of each group, the
// corner size typed and the launch box clicked, then OK, stores the five
// values exactly in their stored form, the corners kept apart as picked;
// Dozwell's corners move there at once; the same changes, then Cancel,
// leave the key byte for byte as it was, and the next opening as before.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "desktop/Menu.h"
#include "desktop/Ticks.h"
#include "judges/Settings.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/RegistryRead.h"
#include "win32/Wait.h"

namespace {

using check::BottomLeft;
using check::NoCorner;
using check::TopLeft;
using check::TopRight;

// Stored before the run; each field then changed by the dialog.
const DozwellSettings Stored = {.now = BottomLeft, .never = TopRight, .cornerSize = 7, .launchStart = 0};
// Sleep Now picked Top Left, then Sleep Never Top Left too, which moves
// Sleep Now to its neighbour, Top Right; the size typed; the box checked.
const DozwellSettings AfterOk = {.now = TopRight, .never = TopLeft, .cornerSize = 42, .launchStart = 1};

std::vector<int> CheckedCorners(HWND dialog, int base) {
    std::vector<int> corners;
    for (int corner = NoCorner; corner <= check::BottomRight; ++corner)
        if (IsChecked(GetDlgItem(dialog, base + corner))) corners.push_back(corner);
    return corners;
}

// The dialog opened from the menu's Settings item; null when it did not open.
HWND OpenSettings(const Dozwell& dozwell) {
    HWND menu = OpenTrayMenu(dozwell);
    if (menu == nullptr || !ChooseFromMenu(dozwell, menu, 's')) return nullptr;
    return WaitForDialog(dozwell, "Settings", 5000);
}

check::DialogShown ShownIn(HWND dialog, const char* when) {
    check::DialogShown shown{.opened = dialog != nullptr, .when = when};
    if (dialog == nullptr) return shown;
    shown.now = CheckedCorners(dialog, NowRadioBase);
    shown.never = CheckedCorners(dialog, NeverRadioBase);
    shown.size = ControlText(GetDlgItem(dialog, CornerSizeEdit));
    shown.launch = IsChecked(GetDlgItem(dialog, LaunchStartCheck));
    return shown;
}

// Every control changed as a user changes it; the ways taken other than a
// click or typing are said.
void Change(HWND dialog, int now, int never, const std::string& size, std::vector<int>* nowAfterClash) {
    std::string ways;
    const auto click = [&](int id) {
        const std::string way = ClickControl(GetDlgItem(dialog, id));
        if (!way.empty()) ways += (ways.empty() ? "" : "; ") + Format("control %d by ", id) + way;
        Sleep(150);
    };
    if (now != NoCorner - 1) click(NowRadioBase + now);
    if (never != NoCorner - 1) click(NeverRadioBase + never);
    if (nowAfterClash != nullptr) *nowAfterClash = CheckedCorners(dialog, NowRadioBase);
    const std::string typed = TypeOver(dialog, GetDlgItem(dialog, CornerSizeEdit), size);
    if (!typed.empty()) ways += (ways.empty() ? "" : "; ") + std::string("the corner size by ") + typed;
    click(LaunchStartCheck);
    if (!ways.empty()) Say("settings: " + ways);
}

std::optional<std::vector<check::RegistryValue>> Key() { return ReadKey(check::SettingsKey); }

check::CornersSeen Corners() {
    check::CornersSeen seen;
    MoveCursor(MiddlePoint());
    FlagTick(true);
    const DWORD rested = GetTickCount();
    MoveCursor(InCorner(AfterOk.never));
    const auto first = FlagTick(false);
    if (first) seen.offAfter = *first - rested;
    // Once more, on ticks that have come steadily since the dialog closed
    // (under Wine the first after it comes late): into the corner on the
    // tick after one that found the cursor gone.
    MoveCursor(MiddlePoint());
    const auto off = first && FlagTick(true) ? (MoveCursor(InCorner(AfterOk.never)), FlagTick(false)) : std::nullopt;
    if (off) {
        // Straight on, right after the tick: the next finds it there.
        MoveCursor(InCorner(AfterOk.now));
        seen.heldInNow = HoldsFor(MsUntil(*off + 1300), [] { return !ScreenSaverFlag(); }, 20);
        if (seen.heldInNow) {
            // Before a second tick there would start the screen saver.
            MoveCursor(InCorner(Stored.now));
            seen.onInOldNow = WaitUntil(MsUntil(*off + 2600), ScreenSaverFlag, 20);
        }
    }
    MoveCursor(MiddlePoint());
    return seen;
}

}  // namespace

std::vector<check::Planned> SettingsChanges(const Context&) {
    auto changes = RestChanges();
    changes.push_back({check::Target::SettingsKey, "for settings, Bottom Left and Top Right, 7, and then as its "
                                                   "Settings dialog's OK writes them"});
    return changes;
}

void CheckSettings(const Context& context) {
    Group group("settings", {"shows-stored", "ok-stores", "acts-at-once", "cancel-stores-nothing"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell, Stored)) return;
    std::vector<check::DialogShown> shown;
    HWND dialog = OpenSettings(dozwell);
    shown.push_back(ShownIn(dialog, "when it first opened"));

    check::OkSeen ok;
    if (dialog == nullptr) {
        ok.failed = "no Settings dialog from the menu's Settings item";
    } else {
        Change(dialog, TopLeft, TopLeft, std::to_string(AfterOk.cornerSize), &ok.nowAfterClash);
        // What the OK writes is the checker's doing, to be put back.
        ExpectKey(check::SettingsKey, check::StoredForm(AfterOk));
        ClickControl(GetDlgItem(dialog, IDOK));
        ok.closed = DialogGone(dialog, 3000);
        ok.key = Key();
        if (!ok.key || !check::SameValues(*ok.key, check::StoredForm(AfterOk))) WriteSettings(Stored);
    }
    group.Give("ok-stores", check::JudgeOkStores(ok, AfterOk, TopRight));

    if (!ok.closed)
        group.Skip("acts-at-once", "the dialog did not close with OK");
    else
        group.Give("acts-at-once", check::JudgeActsAtOnce(Corners(), AfterOk, Stored));

    check::CancelSeen cancel;
    dialog = ok.closed ? OpenSettings(dozwell) : nullptr;
    if (ok.closed) {
        shown.push_back(ShownIn(dialog, "when it opened again after OK"));
        cancel.shownBefore = shown.back();
    }
    if (dialog == nullptr) {
        cancel.failed = ok.closed ? "no Settings dialog from the menu's Settings item after OK" : "the dialog did not close with OK";
    } else {
        cancel.before = Key();
        Change(dialog, BottomLeft, NoCorner - 1, "5", nullptr);
        ClickControl(GetDlgItem(dialog, IDCANCEL));
        cancel.closed = DialogGone(dialog, 3000);
        cancel.after = Key();
        HWND again = cancel.closed ? OpenSettings(dozwell) : nullptr;
        cancel.reopened = ShownIn(again, "when it opened after Cancel");
        if (again != nullptr) CancelDialog(again);
    }
    group.Give("shows-stored", check::JudgeShowsStored(shown, {Stored, AfterOk}));
    group.Give("cancel-stores-nothing", check::JudgeCancel(cancel));
    EndDozwell(dozwell);
}
