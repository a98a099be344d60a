// The dialog manager: modal dialogs built from the program's templates, their
// message loop, and the keys and defaults that every dialog has.
#include "Internal.h"
#include "ResFile.h"

namespace Sim {
namespace {

const char DialogClass[] = "#32770";
constexpr WPARAM NoNotification = 0;  // BN_CLICKED

// Dialog units of the templates' font, "MS Sans Serif" 8: 1.5 pixels across, 1.625 down.
int PixelsAcross(int units) { return units * 6 / 4; }
int PixelsDown(int units) { return units * 13 / 8; }

RECT TemplateRect(int x, int y, int width, int height, POINT origin) {
    const LONG left = origin.x + PixelsAcross(x);
    const LONG top = origin.y + PixelsDown(y);
    return {left, top, left + PixelsAcross(width), top + PixelsDown(height)};
}

LPARAM ControlHandle(HWND dialog, int id) { return reinterpret_cast<LPARAM>(Control(dialog, id)); }

bool IsDialog(HWND window) {
    const Internal::SimWindow* found = Internal::FindWindow(window);
    return found != nullptr && found->alive && found->dialogTemplate != 0;
}

// A dialog without a procedure of its own still gets the dialog manager's handling.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Internal::SimWindow* found = Internal::FindWindow(window);
    return found ? Internal::DialogMessage(*found, message, wParam, lParam) : 0;
}

HWND CreateDialogWindow(int number, const Res::DialogTemplate& layout, HWND owner, DLGPROC dialogProc) {
    POINT origin = {0, 0};
    if (const Internal::SimWindow* ownerWindow = Internal::FindWindow(owner))
        origin = {ownerWindow->rect.left, ownerWindow->rect.top};
    Internal::SimWindow window;
    window.className = layout.ClassName.Text.empty() ? DialogClass : layout.ClassName.Text;
    window.text = layout.Title;
    window.style = layout.Style;
    window.exStyle = layout.ExStyle;
    window.owner = owner;
    window.rect = TemplateRect(layout.X, layout.Y, layout.Cx, layout.Cy, origin);
    window.windowProc = DialogWindowProc;
    window.dialogProc = dialogProc;
    window.dialogTemplate = number;
    const HWND dialog = Internal::AddWindow(std::move(window));
    for (const Res::DialogItem& item : layout.Items)
        Internal::AddControl(dialog, item.ClassName, item.Text.IsOrdinal ? "" : item.Text.Text, item.Style, item.Id,
                             TemplateRect(item.X, item.Y, item.Cx, item.Cy, {0, 0}));
    return dialog;
}

// The first tab stop, which gets the focus when the procedure's WM_INITDIALOG returns TRUE.
HWND FirstTabStop(HWND dialog) {
    for (const Internal::SimWindow* child : Internal::Children(dialog))
        if (child->style & WS_TABSTOP) return child->handle;
    return nullptr;
}

// Enter presses the default push button, Esc is Cancel whether there is a
// Cancel button or not. Other keys go to their window as usual.
bool DialogKey(Internal::SimWindow& dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    const Internal::SimWindow* target = Internal::FindWindow(msg.hwnd);
    if (target == nullptr || (target != &dialog && target->parent != dialog.handle)) return false;
    if (msg.wParam == VK_RETURN) {
        int id = IDOK;
        for (const Internal::SimWindow* child : Internal::Children(dialog.handle))
            if (Internal::IsClass(*child, "Button") && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                id = child->id;
                break;
            }
        Internal::Deliver(dialog.handle, WM_COMMAND, MAKEWPARAM(id, NoNotification), ControlHandle(dialog.handle, id));
        return true;
    }
    if (msg.wParam == VK_ESCAPE) {
        Internal::Deliver(dialog.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, NoNotification),
                          ControlHandle(dialog.handle, IDCANCEL));
        return true;
    }
    return false;
}

// Everything is dispatched, the owner's timer ticks and tray events included,
// until the procedure ends the dialog or the program quits.
void RunModalLoop(Internal::SimWindow& dialog) {
    MSG msg;
    while (dialog.alive && !dialog.dialogEnded) {
        if (!Internal::NextMessage(msg)) {
            Internal::RepostQuit(msg);
            return;
        }
        if (!DialogKey(dialog, msg)) Internal::Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

}  // namespace

std::vector<HWND> OpenDialogs() {
    std::vector<HWND> dialogs;
    for (HWND window : Internal::TopLevelWindows())
        if (IsDialog(window)) dialogs.push_back(window);
    return dialogs;
}

HWND TopDialog() {
    const std::vector<HWND> dialogs = OpenDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

int DialogTemplate(HWND dialog) {
    const Internal::SimWindow* found = Internal::FindWindow(dialog);
    return found ? found->dialogTemplate : 0;
}

void PressKey(HWND dialog, int virtualKey) {
    if (IsDialog(dialog)) Internal::PostQuietly(dialog, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
}

void PressCloseBox(HWND dialog) {
    if (IsDialog(dialog)) Internal::PostQuietly(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace Internal {

// The procedure first; what it leaves (FALSE) gets the default handling.
LRESULT DialogMessage(SimWindow& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR handled = dialog.dialogProc ? dialog.dialogProc(dialog.handle, message, wParam, lParam) : FALSE;
    if (message == WM_INITDIALOG) return handled;
    if (handled) return 0;
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) Deliver(dialog.handle, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            PostQuietly(dialog.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, NoNotification),
                        ControlHandle(dialog.handle, IDCANCEL));
            return 0;
        case WM_QUERYENDSESSION: return TRUE;
        default: return 0;
    }
}

void ResetDialogs() { ResetControls(); }

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam) {
    SIM_LOG("DialogBoxParamA(" + InstanceLabel(instance) + ", " + ResourceLabel(templateName) + ", " +
            Sim::Label(owner) + ", " + (dialogProc ? "procedure" : "NULL") + ", " + std::to_string(initParam) + ")");
    const std::vector<std::uint8_t>* data = FindResource(instance, ResDialog, templateName);
    if (data == nullptr) return -1;
    const auto layout = Sim::Res::DecodeDialog(*data);
    if (!layout) return -1;
    const int number = static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName));
    CancelMenu();
    const HWND handle = Sim::CreateDialogWindow(number, *layout, owner, dialogProc);
    SimWindow& dialog = *FindWindow(handle);
    Deliver(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(Sim::FirstTabStop(handle)), initParam);
    if (dialog.alive && (dialog.style & WS_VISIBLE)) dialog.visible = true;
    Sim::RunModalLoop(dialog);
    const INT_PTR result = dialog.dialogResult;
    Destroy(handle);
    return result;
}

// The dialog leaves the screen at once; it is destroyed when its loop next looks.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    SIM_LOG("EndDialog(" + Sim::Label(dialog) + ", " + std::to_string(result) + ")");
    if (!Sim::IsDialog(dialog)) return FALSE;
    SimWindow* found = FindWindow(dialog);
    found->dialogEnded = true;
    found->dialogResult = result;
    found->visible = false;
    return TRUE;
}
