// The dialogs' texts fit: Settings and About opened from Dozwell's menu as a
// user would, and a copy of each made from Dozwell.exe's own templates in
// this process, where the control's font can be measured with; the copy
// counts only where it is laid out as Dozwell's dialog is.
#include "checks/Checks.h"
#include "desktop/Dialogs.h"
#include "desktop/Dozwell.h"
#include "judges/LabelFit.h"
#include "verdicts/Report.h"
#include "win32/Wait.h"

#include <vector>

namespace {

// Measures the texts in two dialogs against the room their controls give them and hands the
// findings to a judge. Seen drives it: for a row of Dialogs it opens the running program's dialog,
// builds a hidden copy from the same template, compares the two layouts and measures the copy's
// labels. The first copy also hosts the labels of OwnLabels, which test the measuring against real
// drawing and set BoxAndGap; that has to happen before Measure is given a check box. Findings and
// failures gather in one TextFitsSeen, which CheckDialogs prints and judges.
struct DialogOf {
    WORD command;
    const char* title;
    WORD templateId;
};
constexpr DialogOf Dialogs[] = {{CmdSettings, "Settings", SettingsDialog}, {CmdAbout, "About Dozwell", AboutDialog}};

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for the rest leaves
// it to the default handling. The copy therefore gets no set-up code of its own and shows the
// template as written.
INT_PTR CALLBACK CopyDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A text of more than 255 characters is cut to fit the buffer with its terminating zero.
std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The direct children in z-order, which for a dialog made from a template is the order of its
// items. LayoutDiffers relies on this to pair the two lists by index, so the up-down control is
// left out here, before it can shift the controls behind it.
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
    // Two points convert both corners of the rectangle from screen to client coordinates, so the
    // result does not depend on where either dialog stands on the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Empty when Dozwell's dialog has the copy's controls in the copy's places
// (the up-down control Dozwell adds, and the edit box it narrows, aside).
std::string LayoutDiffers(HWND dozwells, HWND copy, const char* title) {
    const auto theirs = Children(dozwells);
    const auto ours = Children(copy);
    // The counts are compared first because the loop below indexes both lists by the size of one.
    if (theirs.size() != ours.size())
        return Format("Dozwell's %s has %u controls, the checker's copy of its template %u", title,
                      static_cast<unsigned>(theirs.size()), static_cast<unsigned>(ours.size()));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // The place of an edit box is not compared, but it still takes up its index, so the pairs
        // after it stay right.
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

// How a control lays out its text, which decides how Measure treats it: Box loses part of its
// width to the check mark, Line stays on one line, Wrapped breaks at words and so needs height as
// well, and None is not measured.
enum class LabelKind { None, Box, Line, Wrapped };

LabelKind KindOf(HWND control) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const std::string name = ClassOf(control);
    if (name == "Button") {
        // The low bits of a button's style hold one number, not separate flags, so they are masked
        // and compared as a whole. Push buttons and group boxes fall to None.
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
        // The same holds for statics: SS_LEFT is 0 and could not be found by testing a bit.
        // Statics that show an icon or a frame fall to None.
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

// The rightmost column in which CONTROL, drawn into a white bitmap, has a
// dark pixel: where its text ends; -1 when it draws none there.
int InkRight(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    HDC screen = GetDC(control);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the control's own DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours to sum below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(control, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    int right = -1;
    // Columns are read from the right edge inwards and the first with a dark pixel ends the
    // search. Dark means that red, green and blue add up to less than 300: black gives 0 and
    // counts, a middle grey of 128 each gives 384 and does not.
    for (int x = client.right - 1; x >= 0 && right < 0; --x)
        for (int y = 0; y < client.bottom; ++y) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel != CLR_INVALID && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 300) {
                right = x;
                break;
            }
        }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return right;
}

void Resize(HWND control, int width, int height) {
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// What a check box's box and the gap after it take of its width, in the
// dialog's font, as a check box of the checker's own draws: its narrowest
// width that still draws all of its text, less the text's measured width.
int BoxAndGap = 0;

// The control's text measured in its own font against the room it gives.
check::Label Measure(HWND control, LabelKind kind, const char* dialog) {
    const std::string text = TextOf(control);
    check::Label label{.dialog = dialog,
                       .control = Format("\"%s\" (id %d)", text.c_str(), GetDlgCtrlID(control)),
                       .wraps = kind == LabelKind::Wrapped};
    RECT client = {};
    GetClientRect(control, &client);
    label.roomWidth = client.right;
    label.roomHeight = client.bottom;
    // With a client width of 200 and a BoxAndGap of 17, the text of a check box has 183 px of
    // room.
    if (kind == LabelKind::Box) label.roomWidth -= BoxAndGap;
    HDC dc = GetDC(control);
    // A new DC starts with the system font, so the control's own is selected before measuring;
    // otherwise the widths would belong to another face.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT line = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the rectangle to the text, so its right edge is the
    // width on one line. Without DT_NOPREFIX an ampersand counts as the mark of a mnemonic and
    // adds no width.
    DrawTextA(dc, text.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE);
    label.textWidth = line.right;
    if (label.wraps) {
        // The room's width goes in and the height of the broken lines comes out. A single word
        // wider than the room widens the rectangle, so neededWidth above roomWidth tells of a word
        // that cannot be broken to fit.
        RECT wrapped = {0, 0, label.roomWidth, 0};
        DrawTextA(dc, text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
        label.neededWidth = wrapped.right;
        label.neededHeight = wrapped.bottom;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return label;
}

// The face the dialog's font asks for, and the one the system gave it.
void FontsOf(HWND dialog, check::TextFitsSeen& seen) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA asked = {};
    if (font != nullptr) GetObjectA(font, sizeof asked, &asked);
    // GetObjectA returns the name the font was created with, while GetTextFaceA below returns the
    // face really selected. With no font set, the wanted name stays empty.
    seen.wantedFont = asked.lfFaceName;
    HDC dc = GetDC(dialog);
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    seen.gotFont = face;
}

// Labels of the checker's own in the copy, in its font. A static sized to
// its text as measured must fit, by the measure and as it draws, and a pixel
// narrower it must not; a check box's box and gap are measured as drawn.
void OwnLabels(HWND copy, check::TextFitsSeen& seen) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(copy, WM_GETFONT, 0, 0));
    const HINSTANCE self = GetModuleHandleA(nullptr);
    HWND probe = CreateWindowExA(0, "Static", "Corner Size:", WS_CHILD | SS_LEFT, 0, 0, 400, 100, copy, nullptr, self,
                                 nullptr);
    HWND box = CreateWindowExA(0, "Button", "Launch screen saver at startup", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 400,
                               100, copy, nullptr, self, nullptr);
    if (probe == nullptr || box == nullptr) {
        seen.drawnOtherwise = "the checker could not make labels of its own (" + ErrorText(GetLastError()) + ")";
        if (probe != nullptr) DestroyWindow(probe);
        return;
    }
    // A window made by CreateWindowExA does not take over its parent's font, so both labels are
    // given the dialog's font before anything is measured or drawn.
    SendMessageA(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HDC dc = GetDC(probe);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(probe, dc);
    const int height = metrics.tmHeight;

    const int width = Measure(probe, LabelKind::Line, "").textWidth;
    // With 200 px to spare nothing can be cut, so the ink's right end here is the reference for
    // the tighter widths.
    Resize(probe, width + 200, height);
    const int wide = InkRight(probe);
    // If the text measures 60 px, the static is tried at 60 and at 59. At 60 its ink must end
    // where it did with room to spare. At 59 the last word breaks to a second line, which a static
    // one line high does not show, so the ink must end earlier.
    for (const int less : {0, 1}) {
        Resize(probe, width - less, height);
        (less == 0 ? seen.ownFitted : seen.ownNarrower) = Measure(probe, LabelKind::Wrapped, "the checker's own");
        const int drawn = InkRight(probe);
        // The first disagreement is the one reported; the loop goes on only so that ownNarrower is
        // measured too.
        if (!seen.drawnOtherwise.empty()) continue;
        if (wide < 0)
            seen.drawnOtherwise = "a static of its own drew nothing into a bitmap (WM_PRINTCLIENT)";
        else if (less == 0 && drawn != wide)
            seen.drawnOtherwise = Format("a static of its own as wide as its text as measured (%d px) drew it to x "
                                         "%d, a wider one to x %d",
                                         width, drawn, wide);
        else if (less == 1 && drawn == wide)
            seen.drawnOtherwise = Format("a static of its own a pixel narrower than its text as measured (%d px) "
                                         "still drew all of it, to x %d",
                                         width - 1, drawn);
    }

    // Measured as Line, because the room does not matter here and BoxAndGap, which Box would
    // subtract, is only about to be found.
    const int text = Measure(box, LabelKind::Line, "").textWidth;
    const int boxHeight = height + 4;
    Resize(box, text + 200, boxHeight);
    const int boxWide = InkRight(box);
    BoxAndGap = -1;
    // Widens the check box pixel by pixel until its ink reaches as far as in the wide one. With a
    // text of 150 px and the first match at 167, BoxAndGap becomes 17. When the wide one drew
    // nothing the loop must not run: -1 would equal -1 at once and pass for a gap of 0.
    for (int room = text; room <= text + 100 && boxWide >= 0; ++room) {
        Resize(box, room, boxHeight);
        if (InkRight(box) == boxWide) {
            BoxAndGap = room - text;
            break;
        }
    }
    if (BoxAndGap < 0 && seen.drawnOtherwise.empty())
        seen.drawnOtherwise =
            boxWide < 0 ? std::string("a check box of its own drew nothing into a bitmap (WM_PRINTCLIENT)")
                        : Format("a check box of its own, its text %d px as measured, drew it to x %d when %d px "
                                 "wide, and never so far up to %d px",
                                 text, boxWide, text + 200, text + 100);
    if (BoxAndGap > 0)
        Say(Format("a check box of the checker's own draws all of its text from %d px more than the text's width "
                   "(its box and the gap after it)",
                   BoxAndGap));
    // Both must be gone before Seen lists the copy's children, or the copy would have two controls
    // more than Dozwell's dialog.
    DestroyWindow(box);
    DestroyWindow(probe);
}

// Posted rather than sent, so the checker does not wait inside the dialog's handling. A dialog
// that ignores Cancel for 3 s is pressed OK instead; the last wait returns at once if it has
// already gone.
void CloseDialog(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (!WaitUntil(3000, [&] { return !IsWindow(dialog); }))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil(3000, [&] { return !IsWindow(dialog); });
}

check::TextFitsSeen Seen(const Context& context, const Dozwell& dozwell) {
    check::TextFitsSeen seen;
    seen.notWindows = context.wine;
    // As a data file the exe is mapped for its resources alone and none of its code runs in this
    // process.
    HMODULE module = LoadLibraryExA(context.exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        seen.unavailable = "the checker could not load Dozwell.exe's dialog templates (" + ErrorText(GetLastError()) + ")";
        return seen;
    }
    for (const auto& dialog : Dialogs) {
        PostCommand(dozwell, dialog.command);
        HWND dozwells = WaitForDialog(dozwell, dialog.title, 5000);
        if (dozwells == nullptr) {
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
        // A template with the visible style shows its dialog on creation, so the copy is hidden at
        // once. Hidden controls still keep their sizes and fonts, which is what the measuring
        // needs.
        ShowWindow(copy, SW_HIDE);
        // Done for the first copy; the font names and BoxAndGap found there then serve the second
        // dialog too.
        if (seen.wantedFont.empty()) {
            FontsOf(copy, seen);
            OwnLabels(copy, seen);
        }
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

std::vector<check::Planned> DialogsChanges(const Context&) { return RestChanges(); }

void CheckDialogs(const Context& context) {
    Group group("dialogs", {"text-fits"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    const check::TextFitsSeen seen = Seen(context, dozwell);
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
