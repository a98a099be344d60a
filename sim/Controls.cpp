// The controls of a dialog: buttons with their automatic states, edit boxes,
// statics and the up-down control, and the calls that reach them by id.
#include "Internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>

namespace Sim {
namespace {

// Messages the controls answer. User input arrives as the first three.
constexpr UINT ClickMessage = 0x00F5;            // BM_CLICK
constexpr UINT SetTextMessage = 0x000C;          // WM_SETTEXT
constexpr UINT ArrowMessage = WM_USER + 0x3000;  // the desktop's own: an arrow pressed, wParam 1 up, 0 down
constexpr UINT VScrollMessage = 0x0115;          // WM_VSCROLL, what an up-down control tells its dialog

constexpr WORD Clicked = 0;           // BN_CLICKED
constexpr WORD EditChanged = 0x0300;  // EN_CHANGE
constexpr WORD ThumbPosition = 4;     // SB_THUMBPOSITION

constexpr DWORD CheckBox = 2;        // BS_CHECKBOX
constexpr DWORD RadioButton = 4;     // BS_RADIOBUTTON
constexpr DWORD ThreeState = 5;      // BS_3STATE
constexpr DWORD AutoThreeState = 6;  // BS_AUTO3STATE

const char UpDownClass[] = "msctls_updown32";
constexpr DWORD AlignLeft = 0x0008;      // UDS_ALIGNLEFT
constexpr LONG AlignedUpDownWidth = 16;  // what an aligned up-down control takes when given no width

// Typed texts travel in the queue by pointer; they live until the next reset.
std::deque<std::string> TypedTexts;

// The button kinds are numbers in the low bits, not flags, so they are compared whole after
// masking off the other style bits.
DWORD ButtonType(const Internal::SimWindow& control) { return control.style & BS_TYPEMASK; }

// The class is tested first because other classes give the same low style bits their own meaning.
// Push buttons and group boxes are not checkable.
bool IsCheckable(const Internal::SimWindow& control) {
    if (!Internal::IsClass(control, "Button")) return false;
    switch (ButtonType(control)) {
        case CheckBox:
        case BS_AUTOCHECKBOX:
        case RadioButton:
        case ThreeState:
        case AutoThreeState:
        case BS_AUTORADIOBUTTON: return true;
        default: return false;
    }
}

bool IsRadio(const Internal::SimWindow& control) {
    return Internal::IsClass(control, "Button") &&
           (ButtonType(control) == RadioButton || ButtonType(control) == BS_AUTORADIOBUTTON);
}

// Delivered at once, not queued: the dialog has handled the notification before the control goes
// on. An edit box with id 511 sends 0x030001FF, the code in the high word and the id in the low
// word.
void Notify(const Internal::SimWindow& control, WORD code) {
    Internal::Deliver(control.parent, WM_COMMAND, MAKEWPARAM(control.id, code),
                      reinterpret_cast<LPARAM>(control.handle));
}

// A group runs from a control with WS_GROUP to the next one.
void CheckInGroup(Internal::SimWindow& clicked) {
    // Children come in creation order, and that order decides the groups. The clicked button must
    // be among them, since the search below starts from its place without testing for the end.
    const std::vector<Internal::SimWindow*> siblings = Internal::Children(clicked.parent);
    const auto at = std::find(siblings.begin(), siblings.end(), &clicked);
    auto first = at;
    while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
    // Starts after the clicked button, so that its own WS_GROUP does not end the group. With
    // WS_GROUP on children 2 and 6, a click on child 4 covers children 2 to 5.
    auto last = at + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
    for (auto sibling = first; sibling != last; ++sibling)
        if (IsRadio(**sibling)) (*sibling)->checkState = *sibling == &clicked ? BST_CHECKED : BST_UNCHECKED;
}

// The automatic buttons change their own state before the dialog hears of the click.
void ClickButton(Internal::SimWindow& button) {
    // Types without a case of their own, such as push buttons and plain check boxes, keep their
    // state and only notify; a group box does not even notify.
    switch (ButtonType(button)) {
        case BS_GROUPBOX: return;
        case BS_AUTOCHECKBOX: button.checkState = button.checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
        // Unchecked, checked, indeterminate, then round again: 0, 1, 2, 0.
        case AutoThreeState: button.checkState = (button.checkState + 1) % 3; break;
        case BS_AUTORADIOBUTTON: CheckInGroup(button); break;
        default: break;
    }
    // Comes after the state change, so a handler that calls IsDlgButtonChecked reads the new
    // state.
    Notify(button, Clicked);
}

// Leading blanks, a sign where one is allowed, then decimal digits to the end.
std::optional<std::int64_t> ParseNumber(const std::string& text, bool isSigned) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = false;
    if (isSigned && at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    // Nothing is left after the blanks and the sign: an empty text, "  " and "-" are not numbers,
    // rather than zero.
    if (at == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        // Also refuses a trailing blank, and a minus sign when the number is unsigned. The cast
        // keeps characters above 127 from reaching isdigit as negative values.
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > std::int64_t{UINT32_MAX}) return std::nullopt;
    }
    if (negative) value = -value;
    // The signed range is narrower than the limit in the loop: "2147483648" passes as unsigned but
    // fails here, while "-2147483648" passes.
    if (isSigned && (value < INT32_MIN || value > INT32_MAX)) return std::nullopt;
    return value;
}

// std::clamp needs its bounds in order, but an up-down control may have lower 100 and upper 0; 120
// then still gives 100.
std::int64_t Clamp(const Internal::SimWindow& upDown, std::int64_t value) {
    return std::clamp<std::int64_t>(value, std::min(upDown.lower, upDown.upper), std::max(upDown.lower, upDown.upper));
}

// Writing through the buddy's own procedure makes an edit box send EN_CHANGE as if the user had
// typed. The local string lives long enough because the delivery is immediate.
void WriteBuddy(const Internal::SimWindow& upDown) {
    if (!(upDown.style & UDS_SETBUDDYINT) || upDown.buddy == nullptr) return;
    const std::string text = std::to_string(upDown.position);
    Internal::Deliver(upDown.buddy, SetTextMessage, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The up arrow moves towards the upper limit, whichever way round the limits
// are. A number in range in the buddy is where the step starts from.
void Step(Internal::SimWindow& upDown, int arrow) {
    const Internal::SimWindow* buddy = Internal::FindWindow(upDown.buddy);
    // Text that is no number or is out of range is ignored and the old position counts. With
    // limits 0 to 100 and position 20, the up arrow turns "40" into 41 but "400" into 21.
    if (buddy != nullptr && (upDown.style & UDS_SETBUDDYINT))
        if (const auto shown = ParseNumber(buddy->text, true); shown && Clamp(upDown, *shown) == *shown)
            upDown.position = static_cast<int>(*shown);
    // With lower 100 and upper 0, the up arrow takes 50 to 49.
    const int towardUpper = upDown.upper >= upDown.lower ? 1 : -1;
    // Added in 64 bits, so a step from the largest int is clamped instead of overflowing.
    upDown.position = static_cast<int>(Clamp(upDown, std::int64_t{upDown.position} + arrow * towardUpper));
    // The buddy is written first, so the dialog finds the new number there when WM_VSCROLL
    // arrives. Both happen even if the position was already at its limit.
    WriteBuddy(upDown);
    Internal::Deliver(upDown.parent, VScrollMessage, MAKEWPARAM(ThumbPosition, upDown.position),
                      reinterpret_cast<LPARAM>(upDown.handle));
}

// One procedure serves all controls made by AddControl; the class name decides what a message
// does. A message that does not suit the class returns 0 and changes nothing.
LRESULT CALLBACK ControlProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Internal::SimWindow* control = Internal::FindWindow(handle);
    if (control == nullptr) return 0;
    switch (message) {
        case SetTextMessage:
            control->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            // Sent after the text is stored, and even when the new text equals the old one.
            if (Internal::IsClass(*control, "Edit")) Notify(*control, EditChanged);
            return TRUE;
        case ClickMessage:
            if (Internal::IsClass(*control, "Button")) ClickButton(*control);
            return 0;
        case ArrowMessage:
            if (Internal::IsClass(*control, UpDownClass)) Step(*control, wParam != 0 ? 1 : -1);
            return 0;
        default: return 0;
    }
}

std::string CheckLabel(UINT check) {
    switch (check) {
        case BST_CHECKED: return "BST_CHECKED";
        case BST_UNCHECKED: return "BST_UNCHECKED";
        default: return std::to_string(check);
    }
}

}  // namespace

// When several controls share an id, the first one created is found.
HWND Control(HWND dialog, int id) {
    if (!IsWindow(dialog)) return nullptr;
    for (const Internal::SimWindow* child : Internal::Children(dialog))
        if (child->id == id) return child->handle;
    return nullptr;
}

std::string WindowText(HWND window) {
    const Internal::SimWindow* found = Internal::FindWindow(window);
    return found ? found->text : "";
}

RECT WindowRect(HWND window) {
    const Internal::SimWindow* found = Internal::FindWindow(window);
    return found ? found->rect : RECT{0, 0, 0, 0};
}

// Only queues the click: the state changes and the dialog is notified once a message loop
// dispatches it. An unknown id is ignored.
void Click(HWND dialog, int id) {
    if (const HWND control = Control(dialog, id)) Internal::PostQuietly(control, ClickMessage, 0, 0);
}

void TypeText(HWND dialog, int id, const std::string& text) {
    const HWND control = Control(dialog, id);
    if (control == nullptr) return;
    // A deque does not move its elements when it grows at the end, so pointers already in the
    // queue stay valid. The text replaces the whole content of the control.
    TypedTexts.push_back(text);
    Internal::PostQuietly(control, SetTextMessage, 0, reinterpret_cast<LPARAM>(TypedTexts.back().c_str()));
}

bool IsChecked(HWND dialog, int id) {
    const Internal::SimWindow* control = Internal::FindWindow(Control(dialog, id));
    return control != nullptr && control->checkState == BST_CHECKED;
}

std::optional<UpDownState> UpDown(HWND control) {
    const Internal::SimWindow* found = Internal::FindWindow(control);
    if (found == nullptr || !found->alive || !Internal::IsClass(*found, UpDownClass)) return std::nullopt;
    return UpDownState{found->buddy, found->lower, found->upper, found->position};
}

// The sign gives the direction and the size the count: -3 queues three presses of the down arrow,
// each stepping and notifying by itself.
void ClickUpDown(HWND control, int steps) {
    if (!UpDown(control)) return;
    for (int step = 0; step < std::abs(steps); ++step) Internal::PostQuietly(control, ArrowMessage, steps > 0, 0);
}

namespace Internal {

bool IsClass(const SimWindow& window, const std::string& className) {
    // The sizes must match first, because std::equal reads as many characters from the window's
    // name as className has.
    return window.className.size() == className.size() &&
           std::equal(className.begin(), className.end(), window.className.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

HWND AddControl(HWND dialog, const std::string& className, const std::string& text, DWORD style, int id, RECT rect) {
    SimWindow control;
    control.className = className;
    control.text = text;
    control.style = style;
    control.parent = dialog;
    control.id = id;
    control.rect = rect;
    control.windowProc = ControlProc;
    control.visible = (style & WS_VISIBLE) != 0;
    return AddWindow(std::move(control));
}

// Text messages still in the queue point into these strings, so none of them may be dispatched
// after this.
void ResetControls() { TypedTexts.clear(); }

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    SIM_LOG("GetDlgItem(" + Sim::Label(dialog) + ", " + std::to_string(id) + ")");
    return Sim::Control(dialog, id);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    SIM_LOG("CheckDlgButton(" + Sim::Label(dialog) + ", " + std::to_string(id) + ", " + Sim::CheckLabel(check) + ")");
    SimWindow* control = FindWindow(Sim::Control(dialog, id));
    if (control == nullptr) return FALSE;
    // The state is set without notifying the dialog. A control that cannot be checked is left
    // alone, yet the call still returns TRUE.
    if (Sim::IsCheckable(*control)) control->checkState = check;
    return TRUE;
}

// Goes by the id range, both ends included, and not by WS_GROUP as a click does. A checkId outside
// the range leaves all of the range's buttons unchecked.
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    SIM_LOG("CheckRadioButton(" + Sim::Label(dialog) + ", " + std::to_string(firstId) + ", " + std::to_string(lastId) +
            ", " + std::to_string(checkId) + ")");
    if (!Sim::IsWindow(dialog)) return FALSE;
    for (SimWindow* control : Children(dialog))
        if (control->id >= firstId && control->id <= lastId && Sim::IsCheckable(*control))
            control->checkState = control->id == checkId ? BST_CHECKED : BST_UNCHECKED;
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    SIM_LOG("IsDlgButtonChecked(" + Sim::Label(dialog) + ", " + std::to_string(id) + ")");
    const SimWindow* control = FindWindow(Sim::Control(dialog, id));
    return control != nullptr && Sim::IsCheckable(*control) ? control->checkState : BST_UNCHECKED;
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    SIM_LOG("GetDlgItemInt(" + Sim::Label(dialog) + ", " + std::to_string(id) + ", " +
            (translated ? "pointer" : "NULL") + ", " + (isSigned ? "TRUE" : "FALSE") + ")");
    const SimWindow* control = FindWindow(Sim::Control(dialog, id));
    const auto value = control ? Sim::ParseNumber(control->text, isSigned != FALSE) : std::nullopt;
    // Tells a real 0 from a text that is no number, since both return 0.
    if (translated != nullptr) *translated = value ? TRUE : FALSE;
    // A negative number comes back as its 32-bit pattern: -1 as 0xFFFFFFFF, which the caller casts
    // to int.
    return value ? static_cast<UINT>(static_cast<std::uint32_t>(*value)) : 0;
}

// COMCTL32: exists only once the common controls are initialised.
HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int width, int height, HWND parent, int id,
                                HINSTANCE instance, HWND buddy, int upper, int lower, int position) {
    SIM_LOG("CreateUpDownControl(" + Hex(style) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
            std::to_string(width) + ", " + std::to_string(height) + ", " + Sim::Label(parent) + ", " +
            std::to_string(id) + ", " + InstanceLabel(instance) + ", " + Sim::Label(buddy) + ", " +
            std::to_string(upper) + ", " + std::to_string(lower) + ", " + std::to_string(position) + ")");
    if (!CommonControlsReady() || !Sim::IsWindow(parent)) return nullptr;
    RECT rect = {x, y, x + width, y + height};
    SimWindow* buddyWindow = Sim::IsWindow(buddy) ? FindWindow(buddy) : nullptr;
    // Aligned, it takes a strip of the buddy's own width beside the text.
    if (buddyWindow != nullptr && (style & (UDS_ALIGNRIGHT | Sim::AlignLeft))) {
        const LONG stripWidth = width > 0 ? width : Sim::AlignedUpDownWidth;
        // A reference, so the buddy itself shrinks. With no width given and a box from 10 to 60,
        // right alignment leaves the box 10 to 44 and puts the strip at 44 to 60.
        RECT& box = buddyWindow->rect;
        if (style & UDS_ALIGNRIGHT) {
            box.right -= stripWidth;
            rect = {box.right, box.top, box.right + stripWidth, box.bottom};
        } else {
            // The strip takes the old left edge, so it must be set before the box moves.
            rect = {box.left, box.top, box.left + stripWidth, box.bottom};
            box.left += stripWidth;
        }
    }
    const HWND handle = AddControl(parent, Sim::UpDownClass, "", style, id, rect);
    SimWindow& upDown = *FindWindow(handle);
    upDown.buddy = buddyWindow ? buddy : nullptr;
    // Both limits must be in place before the position is clamped to them.
    upDown.lower = lower;
    upDown.upper = upper;
    upDown.position = static_cast<int>(Sim::Clamp(upDown, position));
    // The buddy shows the starting number at once, so the dialog can get EN_CHANGE before this
    // call returns.
    Sim::WriteBuddy(upDown);
    return handle;
}
