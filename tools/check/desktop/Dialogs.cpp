/*
 * Finds windows of Dozwell's by process, title and visibility, and works their controls with real
 * input first and window messages second. ClickControl and TypeOver return which way was taken,
 * and TypeOver builds on ClickControl, since the click is what gives the box the keyboard.
 * Counting dialogs and listing titles share one EnumWindows callback, steered by what the
 * TitleSearch holds.
 */
#include "desktop/Dialogs.h"

#include "changes/Changes.h"
#include "win32/Wait.h"

namespace {

// A null TITLE counts nothing, and null TITLES gathers nothing.
struct TitleSearch {
    DWORD process;
    const char* title;
    int count;
    std::vector<std::string>* titles;
};

BOOL CALLBACK CountDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TitleSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !IsWindowVisible(window)) return TRUE;
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    // Gathered before the class is looked at, so ShownTitles also lists windows that are no
    // dialogs, untitled ones as "".
    if (search->titles != nullptr) search->titles->push_back(text);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (search->title != nullptr && lstrcmpA(className, "#32770") == 0 && lstrcmpA(text, search->title) == 0)
        ++search->count;
    return TRUE;
}

POINT MiddleOf(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Whether the keyboard's input goes to EDIT: its dialog in front and the
// box its thread's focus.
bool HasKeyboard(HWND dialog, HWND edit) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetForegroundWindow() == dialog &&
           GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus == edit;
}

}  // namespace

HWND DialogOf(const Dozwell& dozwell, const char* title) {
    return FindWindowOf(dozwell.id, "#32770", title, Shown::Only);
}

HWND WaitForDialog(const Dozwell& dozwell, const char* title, DWORD ms) {
    HWND dialog = nullptr;
    WaitUntil(ms, [&] { return (dialog = DialogOf(dozwell, title)) != nullptr; });
    return dialog;
}

int DialogsOf(const Dozwell& dozwell, const char* title) {
    TitleSearch search{dozwell.id, title, 0, nullptr};
    EnumWindows(CountDialog, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

std::vector<std::string> ShownTitles(const Dozwell& dozwell) {
    std::vector<std::string> titles;
    TitleSearch search{dozwell.id, nullptr, 0, &titles};
    EnumWindows(CountDialog, reinterpret_cast<LPARAM>(&search));
    return titles;
}

bool IsChecked(HWND control) {
    DWORD_PTR state = 0;
    // A control that does not answer within 2 s leaves STATE at 0 and so reads as not checked.
    SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED;
}

// A click there goes to the control's own window: the dialog's hit test
// passes over a group box drawn around it.
std::string ClickControl(HWND control) {
    const POINT middle = MiddleOf(control);
    if (GetAncestor(WindowFromPoint(middle), GA_ROOT) == GetAncestor(control, GA_ROOT) && ClickAt(middle)) return {};
    // Posted: a click on OK ends a modal loop that a sent message would wait for.
    PostMessageA(control, BM_CLICK, 0, 0);
    return "BM_CLICK, as another window covers its middle";
}

std::string TypeOver(HWND dialog, HWND edit, const std::string& text) {
    const std::string clicked = ClickControl(edit);
    // A click that does not bring the box the keyboard within a second falls through to the
    // messages, so that the keys are not typed into some other window.
    if (clicked.empty() && WaitUntil(1000, [&] { return HasKeyboard(dialog, edit); })) {
        std::vector<KeyPress> keys = {{VK_END}, {VK_HOME, true}};
        // The cast to unsigned char comes first: the byte 0xE9 then widens to 0x00E9, where a
        // signed char would give 0xFFE9.
        for (const char c : text) keys.push_back({.character = static_cast<wchar_t>(static_cast<unsigned char>(c))});
        PressKeys(keys);
        return {};
    }
    // Sent, so that the old text is already selected when the first posted WM_CHAR replaces it.
    SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 2000, nullptr);
    for (const char c : text) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    return "WM_CHAR, as the box did not have the keyboard";
}

bool DialogGone(HWND dialog, DWORD ms) {
    return WaitUntil(ms, [&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

bool CancelDialog(HWND dialog) {
    // Only queued here; the time limit lies in DialogGone, which takes a hidden dialog as gone
    // too.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return DialogGone(dialog, 3000);
}
