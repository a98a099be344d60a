// No screen saver chosen: the Sleep Now corner's start is followed by the
// notice, which is topmost; No closes it for good, Dozwell runs on, and a
// second visit in the same run brings no second notice.
#include "changes/Changes.h"
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "desktop/Notice.h"
#include "desktop/SaverRoute.h"
#include "judges/Judge.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

namespace {

constexpr const char* ProbeTitle = "dozwell-check probe";

DWORD WINAPI ShowProbeBox(void*) {
    return static_cast<DWORD>(MessageBoxA(nullptr, "probe", ProbeTitle, MB_OK | MB_TOPMOST));
}

// Empty when a message box asked to be topmost is; else what was seen.
std::string TopmostUnavailable() {
    HANDLE thread = CreateThread(nullptr, 0, ShowProbeBox, nullptr, 0, nullptr);
    if (thread == nullptr) return "the checker could not show its own probe box";
    HWND box = nullptr;
    WaitUntil(3000, [&] {
        return (box = FindWindowOf(GetCurrentProcessId(), "#32770", ProbeTitle, Shown::Only)) != nullptr;
    });
    std::string seen;
    if (box == nullptr) {
        seen = "the checker's own probe box did not show";
    } else {
        const LONG style = GetWindowLongA(box, GWL_EXSTYLE);
        if ((style & WS_EX_TOPMOST) == 0)
            seen = Format(
                "this system ignores MB_TOPMOST: the checker's own box with it came up with extended style "
                "0x%08lx",
                static_cast<unsigned long>(style));
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    if (WaitForSingleObject(thread, 3000) != WAIT_OBJECT_0) TerminateThread(thread, 0);
    CloseHandle(thread);
    return seen;
}

// No on the notice, and what followed.
check::NoticeAfterNo AfterNo(const Dozwell& dozwell, HWND box) {
    check::NoticeAfterNo seen;
    PressNo(box);
    seen.closed = DialogGone(box, 3000);
    if (!seen.closed) return seen;
    seen.shownAgain = !HoldsFor(3000, [&] { return NoticeOf(dozwell) == nullptr; });
    // 3 s more: a program's end may take seconds (about 3 under Wine).
    DWORD code = 0;
    seen.running = !WaitForEnd(dozwell, 3000, code) && Running(dozwell);
    if (!seen.running && WaitForEnd(dozwell, 0, code)) seen.exitCode = code;
    return seen;
}

// A second visit of the Sleep Now corner in the same run.
check::SecondVisit VisitAgain(const Dozwell& dozwell) {
    if (!Running(dozwell)) return {.cannot = "Dozwell no longer ran after the first notice"};
    if (NoticeOf(dozwell) != nullptr) return {.cannot = "a notice of Dozwell's was still open from the first visit"};
    // The cursor has rested in the middle since the first notice: a tick
    // has ended that visit.
    MoveCursor(NowCornerPoint());
    // Once more as long as the first notice was given time to come.
    HWND again = WaitForNotice(dozwell, 5000);
    MoveCursor(MiddlePoint());
    if (again != nullptr) PressNo(again);
    return {.noticeAgain = again != nullptr};
}

}  // namespace

std::vector<check::Planned> NoScreenSaverChanges(const Context&) {
    auto changes = RestChanges();
    changes.push_back({check::Target::ScreenSaverChosen, "none, for no-saver"});
    return changes;
}

void CheckNoScreenSaver(const Context& context) {
    Group group("no-saver", {"notice", "notice-topmost", "no-closes-it", "once-a-run"});
    if (const std::string none = ChooseNone(); !none.empty()) return group.SkipRest(none);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NowCornerPoint());
    // The start comes on the second tick, the notice right after it.
    HWND box = WaitForNotice(dozwell, 4000);
    MoveCursor(MiddlePoint());
    if (box == nullptr) {
        group.Fail("notice",
                   "no window titled Dozwell within 4 s of the cursor coming to rest in the Sleep Now corner");
        group.SkipRest("there was no notice");
        return EndDozwell(dozwell);
    }
    const std::string text = NoticeTextOf(box);
    if (text != NoticeText)
        group.Fail("notice", "its text is \"" + text + "\"");
    else if (GetDlgItem(box, IDYES) == nullptr || GetDlgItem(box, IDNO) == nullptr)
        group.Fail("notice", "it has no Yes and No buttons");
    else
        group.Pass("notice");

    if ((GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) {
        group.Pass("notice-topmost");
    } else {
        const std::string unavailable = TopmostUnavailable();
        if (!unavailable.empty())
            group.Skip("notice-topmost", unavailable);
        else
            group.Fail("notice-topmost", Format("its extended style is 0x%08lx, without WS_EX_TOPMOST",
                                                static_cast<unsigned long>(GetWindowLongA(box, GWL_EXSTYLE))));
    }

    group.Give("no-closes-it", check::JudgeNoClosesIt(AfterNo(dozwell, box)));
    group.Give("once-a-run", check::JudgeOnceARun(VisitAgain(dozwell)));
    EndDozwell(dozwell);
}
