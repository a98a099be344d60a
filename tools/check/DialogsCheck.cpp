// The dialogs' texts fit: Settings and About opened from Dozwell's menu as a
// user would, and a copy of each made from Dozwell.exe's own templates in
// this process, where the control's font can be measured with; the copy
// counts only where it is laid out as Dozwell's dialog is.
#include "Checks.h"
#include "Dozwell.h"
#include "LabelFit.h"
#include "Report.h"
#include "Wait.h"

#include <vector>

namespace {

// One dialog to check: the menu command that opens it, its exact caption, and the id of its
// template in Dozwell.exe. The caption is how the running dialog is found, so the three must stay
// in step.
struct DialogOf {
    WORD command;
    const char* title;
    WORD templateId;
};
constexpr DialogOf Dialogs[] = {{CmdSettings, "Settings", 500}, {CmdAbout, "About Dozwell", 600}};

// Returns TRUE for WM_INITDIALOG and FALSE for the rest, which leaves every other message to the
// default dialog handling. Nothing is filled in, so the copy keeps the texts its template gives
// it.
INT_PTR CALLBACK CopyDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A name longer than 63 characters would come back cut; an empty string means the call failed.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Reads at most 255 characters. An empty result stands for no text as well as for failure, and
// Seen skips such controls.
std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Direct children in z-order, which for a dialog made from a template is the order of its items.
// Up-down controls are left out so that Dozwell's list and the copy's can be compared index by
// index.
std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) != "msctls_updown32") children.push_back(child);
    return children;
}

// Where the control sits in its dialog's client area.
RECT PlaceOf(HWND dialog, HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates. The RECT is passed as two points, its
    // corners, so both are shifted by the dialog's client origin and the dialogs' own positions on
    // the screen drop out of the comparison.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Empty when Dozwell's dialog has the copy's controls in the copy's places
// (the up-down control Dozwell adds, and the edit box it narrows, aside).
std::string LayoutDiffers(HWND dozwells, HWND copy, const char* title) {
    const auto theirs = Children(dozwells);
    const auto ours = Children(copy);
    // Equal counts are also what lets the loop below index both lists with one i.
    if (theirs.size() != ours.size())
        return Format("Dozwell's %s has %u controls, the checker's copy of its template %u", title,
                      static_cast<unsigned>(theirs.size()), static_cast<unsigned>(ours.size()));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Skipped before class and place are compared, so for an edit box only its part in the
        // count matters.
        if (ClassOf(ours[i]) == "Edit") continue;
        const RECT a = PlaceOf(dozwells, theirs[i]);
        const RECT b = PlaceOf(copy, ours[i]);
        if (ClassOf(theirs[i]) != ClassOf(ours[i]) || a.left != b.left || a.top != b.top || a.right != b.right ||
            a.bottom != b.bottom)
            return Format("Dozwell's %s lays out \"%s\" at %ld,%ld-%ld,%ld, the checker's copy at %ld,%ld-%ld,%ld "
                          "(another DPI or font)",
                          title, TextOf(theirs[i]).c_str(), a.left, a.top, a.right, a.bottom, b.left, b.top, b.right,
                          b.bottom);
    }
    return {};
}

// How a control shows its text, which decides how it is measured: Box is one line beside a check
// or radio mark, Line is one line that never wraps, Wrapped breaks at words and so needs height
// too. None is not measured.
enum class LabelKind { None, Box, Line, Wrapped };

// The type sits in the low bits of the style as a number, not as separate flags, so it must be
// masked out before the comparison. Push buttons, group boxes, icons and the like end up as None.
LabelKind KindOf(HWND control) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const std::string name = ClassOf(control);
    if (name == "Button") {
        switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: return LabelKind::Box;
            default: return LabelKind::None;
        }
    }
    if (name == "Static") {
        switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT: return LabelKind::Wrapped;
            case SS_LEFTNOWORDWRAP:
            case SS_SIMPLE: return LabelKind::Line;
            default: return LabelKind::None;
        }
    }
    return LabelKind::None;
}

// The control's text measured in its own font against the room it gives.
check::Label Measure(HWND control, LabelKind kind, const char* dialog) {
    const std::string text = TextOf(control);
    check::Label label{.dialog = dialog,
                       .control = Format("\"%s\" (id %d)", text.c_str(), GetDlgCtrlID(control)),
                       .wraps = kind == LabelKind::Wrapped};
    RECT client = {};
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    GetClientRect(control, &client);
    label.roomWidth = client.right;
    label.roomHeight = client.bottom;
    // The box, and the gap the button leaves between it and its text.
    if (kind == LabelKind::Box) label.roomWidth -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT line = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the rectangle to the text. Without DT_NOPREFIX an
    // ampersand counts as a mnemonic mark and adds no width.
    DrawTextA(dc, text.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE);
    label.textWidth = line.right;
    if (label.wraps) {
        // Starts at the width there is, and the height grows with each wrapped line. A single word
        // wider than the room pushes right beyond roomWidth, so neededWidth shows what word breaks
        // cannot cure. These two fields are set only for labels that wrap.
        RECT wrapped = {0, 0, label.roomWidth, 0};
        DrawTextA(dc, text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
        label.neededWidth = wrapped.right;
        label.neededHeight = wrapped.bottom;
    }
    // The font belongs to the dialog; it is deselected before the DC goes back and is not deleted
    // here.
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return label;
}

// The face the dialog's font asks for, and the one the system gave it.
void FontsOf(HWND dialog, check::TextFitsSeen& seen) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA asked = {};
    // With no font set, asked stays zeroed and wantedFont comes out empty, so Seen tries again on
    // the next dialog.
    if (font != nullptr) GetObjectA(font, sizeof asked, &asked);
    seen.wantedFont = asked.lfFaceName;
    HDC dc = GetDC(dialog);
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    seen.gotFont = face;
}

// A label of the checker's own in the copy, in its font: sized to its text
// as measured it must fit, and a pixel narrower it must not.
void OwnLabels(HWND copy, check::TextFitsSeen& seen) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(copy, WM_GETFONT, 0, 0));
    const char* text = "Corner Size:";
    // The 400 x 100 size is only a start: the first measurement takes the text's single-line
    // width, which does not depend on the room.
    HWND probe = CreateWindowExA(0, "Static", text, WS_CHILD | SS_LEFT, 0, 0, 400, 100, copy, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // ownFitted and ownNarrower then keep their initial values.
    if (probe == nullptr) return;
    // Measure asks the control for its font, so without this it would measure the probe in another
    // font than the dialog's.
    SendMessageA(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const check::Label wide = Measure(probe, LabelKind::Line, "the checker's own");
    HDC dc = GetDC(probe);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(probe, dc);
    // If the text measures 60 px, the label is made 60 px wide and then 59, each one text line
    // high. At 59 the text breaks at its space into two lines, which need more than that height.
    for (const int less : {0, 1}) {
        SetWindowPos(probe, nullptr, 0, 0, wide.textWidth - less, metrics.tmHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        const check::Label label = Measure(probe, LabelKind::Wrapped, "the checker's own");
        (less == 0 ? seen.ownFitted : seen.ownNarrower) = label;
    }
    DestroyWindow(probe);
}

// Posts Cancel first and OK only if the dialog is still there after 3 s, for a dialog that does
// not answer Cancel. Posting keeps the checker from blocking inside Dozwell's handler.
void CloseDialog(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitUntil(3000, [&] { return !IsWindow(dialog); }))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil(3000, [&] { return !IsWindow(dialog); });
}

// Gathers the facts and judges nothing. Trouble on the checker's side goes into unavailable, a
// dialog that does not appear into dozwellFailed; either ends the loop, and labels already
// measured are kept.
check::TextFitsSeen Seen(const Context& context, const Dozwell& dozwell) {
    check::TextFitsSeen seen;
    seen.notWindows = context.wine;
    // Mapped as data, so the resources can be read without any of the program's code being run.
    // The module must stay loaded until the last copy has been made.
    HMODULE module = LoadLibraryExA(context.exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        seen.unavailable = "the checker could not load Dozwell.exe's dialog templates (" + ErrorText(GetLastError()) + ")";
        return seen;
    }
    for (const auto& dialog : Dialogs) {
        // Posted, because a handler that stays in its dialog until it is closed would hold up a
        // sent message.
        PostCommand(dozwell, dialog.command);
        HWND dozwells = nullptr;
        if (!WaitUntil(5000, [&] {
                return (dozwells = FindWindowOf(dozwell.id, "#32770", dialog.title, Shown::Only)) != nullptr;
            })) {
            seen.dozwellFailed = Format("no %s dialog of Dozwell's within 5 s of its menu command", dialog.title);
            break;
        }
        HWND copy = CreateDialogParamA(module, MAKEINTRESOURCEA(dialog.templateId), nullptr, CopyDlgProc, 0);
        if (copy == nullptr) {
            seen.unavailable = Format("the checker could not make a copy of the %s dialog (%s)", dialog.title,
                                      ErrorText(GetLastError()).c_str());
            CloseDialog(dozwells);
            break;
        }
        // A template may carry WS_VISIBLE. Hiding the copy leaves its control sizes and places as
        // they are.
        ShowWindow(copy, SW_HIDE);
        // Done once, on the first copy that reports a font, not for each dialog.
        if (seen.wantedFont.empty()) {
            FontsOf(copy, seen);
            OwnLabels(copy, seen);
        }
        // Keeps the first difference found; a later dialog that matches does not clear it.
        if (seen.layoutDiffers.empty()) seen.layoutDiffers = LayoutDiffers(dozwells, copy, dialog.title);
        for (HWND child : Children(copy))
            if (const LabelKind kind = KindOf(child); kind != LabelKind::None && !TextOf(child).empty())
                seen.labels.push_back(Measure(child, kind, dialog.title));
        DestroyWindow(copy);
        CloseDialog(dozwells);
    }
    FreeLibrary(module);
    return seen;
}

}  // namespace

// Starts Dozwell at rest, lets Seen collect, prints each measurement whatever the verdict, then
// has JudgeTextFits decide. When StartAtRest fails it has already failed the group, so returning
// is enough.
void CheckDialogs(const Context& context) {
    Group group("dialogs", {"text-fits"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    const check::TextFitsSeen seen = Seen(context, dozwell);
    // The inner Format returns a temporary string that lives until the whole Say statement ends,
    // so its c_str() stays valid while the outer Format reads it.
    for (const auto& label : seen.labels)
        Say(Format("%s, %s: text %d px, room %d px%s", label.dialog.c_str(), label.control.c_str(), label.textWidth,
                   label.roomWidth,
                   label.wraps ? Format(", wrapped %d x %d in %d x %d", label.neededWidth, label.neededHeight,
                                        label.roomWidth, label.roomHeight)
                                     .c_str()
                               : ""));
    group.Give("text-fits", check::JudgeTextFits(seen));
    EndDozwell(dozwell);
}
