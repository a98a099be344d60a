// No screen saver chosen: the Sleep Now corner's start is followed by the
// notice, which is topmost, and No closes it.
#include "Checks.h"
#include "Dozwell.h"
#include "Registry.h"
#include "Report.h"
#include "Session.h"
#include "Wait.h"

namespace {

// Compared with the box's text character by character, line break included, so a change to
// Dozwell's wording has to be made here as well.
constexpr const char* NoticeText =
    "Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.\n"
    "Open the Screen Saver Settings now?";
constexpr const char* ProbeTitle = "dozwell-check probe";

// Sends WM_GETTEXT itself because GetWindowText does not fetch the text of a control in another
// process. A window that hangs costs at most 2 s, and the zeroed buffer then yields an empty
// string.
std::string TextOfWindow(HWND window) {
    char text[1024] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return text;
}

// A message box's own text is the static control 0xFFFF; the icon is
// another static beside it.
std::string BoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    return text != nullptr ? TextOfWindow(text) : std::string();
}

// MessageBoxA returns only when the box is answered, so it gets a thread of its own while the
// caller looks for the box.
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
        // Answers the box as a click on OK would, which lets MessageBoxA return and the thread
        // end.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // If no box was found, nothing was posted, so a thread still in MessageBoxA uses up the full 3
    // s before it is ended by force.
    if (WaitForSingleObject(thread, 3000) != WAIT_OBJECT_0) TerminateThread(thread, 0);
    CloseHandle(thread);
    return seen;
}

}  // namespace

void CheckNoScreenSaver(const Context& context) {
    Group group("no-saver", {"notice", "notice-topmost", "no-closes-it"});
    // The policy overrides the user's own value, so removing that value would leave a screen saver
    // chosen. It is read before anything is changed, so this skip leaves the setting alone.
    const std::string policy = TextOf(ReadValue(DesktopPolicyKey, "SCRNSAVE.EXE"));
    if (!policy.empty())
        return group.SkipRest("a policy chooses the screen saver (HKEY_CURRENT_USER\\" + std::string(DesktopPolicyKey) +
                              ", SCRNSAVE.EXE \"" + policy + "\"), so none can be taken away for the check");

    // Done before Dozwell is started, so that it runs from the beginning with no screen saver
    // chosen.
    RemoveValue(DesktopKey, "SCRNSAVE.EXE");
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    MoveCursor(NowCornerPoint());
    HWND box = nullptr;
    // The start comes on the second tick, the notice right after it.
    WaitUntil(4000, [&] { return (box = FindWindowOf(dozwell.id, "#32770", "Dozwell", Shown::Only)) != nullptr; });
    // Takes the cursor out of the corner whether or not the notice came, so that it no longer
    // rests there while the box is examined or Dozwell is ended.
    MoveCursor(MiddlePoint());
    if (box == nullptr) {
        group.Fail("notice",
                   "no window titled Dozwell within 4 s of the cursor coming to rest in the Sleep Now corner");
        group.SkipRest("there was no notice");
        return EndDozwell(dozwell);
    }
    const std::string text = BoxText(box);
    // The three branches give one verdict for "notice", the text being judged first. A failure
    // here does not stop the two checks after it, which need only the box.
    if (text != NoticeText)
        group.Fail("notice", "its text is \"" + text + "\"");
    else if (GetDlgItem(box, IDYES) == nullptr || GetDlgItem(box, IDNO) == nullptr)
        group.Fail("notice", "it has no Yes and No buttons");
    else
        group.Pass("notice");

    // A topmost notice passes without a control. Only a missing bit raises the question whether
    // this system honours MB_TOPMOST at all, and only then is the probe box shown.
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

    // What a click on No sends to the box.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
    // A box that is destroyed or merely hidden counts as closed. Dozwell must outlive it: if the
    // whole process had ended, the box would be gone too, and that is a failure.
    if (!WaitUntil(3000, [&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        group.Fail("no-closes-it", "the notice was still open 3 s after No");
    else if (!Running(dozwell))
        group.Fail("no-closes-it", "Dozwell ended with the notice");
    else
        group.Pass("no-closes-it");
    EndDozwell(dozwell);
}
