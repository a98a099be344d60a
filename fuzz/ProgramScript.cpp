// Reads the input byte by byte, front to back, so that a saved input reads
// as its script does: a few bytes of set-up, then per event a delay, a kind
// and its parameters. Past the end every byte reads as 0, and the script ends.
#include "ProgramScript.h"

#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "shared/WindowMessages.h"
#include "tests/StoredBytes.h"

#include <algorithm>
#include <cstdio>

namespace ProgramFuzz {

// Turns the input bytes into a Script, puts that script on the simulated desktop and prints it in
// words. ReadScript decodes the set-up and the timed events; Prepare sets up the desktop and
// schedules one Carry call per event. As the program runs, Carry acts on the desktop and notes in
// Scripted what it did, so the two stay in step. Carry and Describe read an event's numbers
// through the same tables and remainders, so the printed script says what was done. The scheduled
// calls hold references into the script, which must stay alive and unchanged until the desktop is
// reset.
Desktop Scripted;

namespace {

const std::string SettingsKey = "Software\\Vantorell\\Dozwell";
const std::string DesktopKey = "Control Panel\\Desktop";
const std::string DesktopPolicyKey = "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";

// Both limits bound the events read one by one. The count includes a late taskbar's event, which
// ReadScript adds before the others.
constexpr std::size_t MostEvents = 64;
constexpr DWORD LongestScript = 15 * 60 * 1000;
// Time left after the last event for what it asked for to happen.
constexpr DWORD Aftermath = 3000;

// A command line with the answer expected for it: hidden is true only where the line ends in
// -noshow, in upper or lower case. A trailing space or a further word makes it false, while
// "x-noshow" counts although no space comes before the switch.
struct CommandLine {
    const char* line;
    bool hidden;
};
const CommandLine CommandLines[] = {
    {"Dozwell.exe", false},
    {"Dozwell.exe -noshow", true},
    {"\"C:\\Dozwell.exe\" -NoShow", true},
    {"Dozwell.exe -noshow ", false},
    {"Dozwell.exe -noshow x", false},
    {"-NOSHOW", true},
    {"Dozwell.exe -nosho", false},
    {"x-noshow", true},
};

struct Size {
    int width, height;
};
// Where GetTickCount stands at the start: a sign-in may come at any time
// since the system started, and the count wraps every 49.7 days.
const DWORD ClockStarts[] = {0,
                             1,
                             10 * 60 * 1000,
                             49u * 24 * 60 * 60 * 1000,
                             0xFFFFFFFF - 2 * 60 * 1000 + 1,
                             0xFFFFFFFF - 60 * 1000 + 1,
                             0xFFFFFFFF - 1000 + 1,
                             0xFFFFFFFF};

// Used for the starting screen and for later changes. The last three are so small or empty that
// the corners meet or overlap.
const Size Screens[] = {{640, 480}, {1024, 768}, {1920, 1080}, {800, 600}, {2560, 1440}, {3, 3}, {1, 1}, {0, 0}};

// Repeated entries are weights: of the 32, four move the cursor, and right click, menu choice and
// Settings click have two each. TaskbarComes is left out because only ReadScript creates it.
// Reordering or resizing this table, like the others that Pick reads, changes what saved inputs
// mean.
const Act Kinds[] = {
    Act::MoveCursor,    Act::MoveCursor,    Act::MoveCursor,       Act::MoveCursor,
    Act::ShellBusy,     Act::EndSession,    Act::RightClick,       Act::RightClick,
    Act::DoubleClick,   Act::OtherMouse,    Act::ChooseItem,       Act::ChooseItem,
    Act::DismissMenu,   Act::SettingsClick, Act::SettingsClick,    Act::LoseIcons,
    Act::SettingsType,  Act::SettingsSpin,  Act::SettingsCloseBox, Act::AboutOk,
    Act::AboutCloseBox, Act::PressKey,      Act::AnswerBox,        Act::Close,
    Act::Quit,          Act::RestartShell,  Act::RefuseShell,      Act::FailRegistry,
    Act::Screen,        Act::CursorQuery,   Act::RefuseSwitch,     Act::ScreenSaver,
};

// highWord becomes the high word of the LPARAM sent to the tray callback. The last two entries of
// OtherMice are the right-click and double-click messages again, but with that word not zero.
struct Mouse {
    UINT message;
    WORD highWord;
};
const Mouse OtherMice[] = {{WM_MOUSEMOVE, 0},      {WM_LBUTTONDOWN, 0},       {WM_LBUTTONUP, 0},
                           {WM_RBUTTONDOWN, 0},    {WM_MBUTTONUP, 0},         {WM_RBUTTONDBLCLK, 0},
                           {WM_RBUTTONUP, 0xABCD}, {WM_LBUTTONDBLCLK, 0x8000}};

const UINT MenuItems[] = {CmdExit, CmdAbout, CmdSettings, CmdActive};

// Holds the group boxes as well as the buttons, so clicks also land on controls that offer no
// choice.
const int SettingsControls[] = {IDOK,
                                IDCANCEL,
                                NowRadioBase + NoCorner,
                                NowRadioBase + TopLeft,
                                NowRadioBase + TopRight,
                                NowRadioBase + BottomLeft,
                                NowRadioBase + BottomRight,
                                NeverRadioBase + NoCorner,
                                NeverRadioBase + TopLeft,
                                NeverRadioBase + TopRight,
                                NeverRadioBase + BottomLeft,
                                NeverRadioBase + BottomRight,
                                LaunchStartCheck,
                                NowGroupBox,
                                NeverGroupBox,
                                OptionsGroupBox};

// Text around the edges of number parsing: nothing at all, the largest 16-bit and 32-bit values,
// one past the latter, a minus sign, a leading space, and letters alone or after digits.
const char* const Texts[] = {"",    "0",     "1",          "3",          "7",  "42", "100", "101",
                             "250", "65535", "4294967295", "4294967296", "-1", " 5", "abc", "12x"};

// 65536 needs more than 16 bits, so an exit code cut to a WORD on its way would show up as 0.
const int QuitCodes[] = {0, 1, 3, 7, 255, 65536};

// how is passed on to the simulated session end, and what serves both as the printed line and as
// the reason noted for an exit request.
struct SessionEnd {
    LPARAM how;
    bool cancelled;
    const char* what;
};
const SessionEnd SessionEnds[] = {{ENDSESSION_LOGOFF, false, "the user logs off"},
                                  {0, false, "Windows shuts down"},
                                  {ENDSESSION_CLOSEAPP, false, "the Restart Manager closes the program"},
                                  {ENDSESSION_LOGOFF, true, "a log-off that another program cancels"}};

const char* const RegistryFunctions[] = {"RegCreateKeyExA", "RegOpenKeyExA", "RegSetValueExA", "RegQueryValueExA"};
const LSTATUS RegistryErrors[] = {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA, ERROR_INVALID_HANDLE};

const char* const ValueNames[] = {"dummy", "Now", "Never", "CornerSize", "LaunchStart"};
const DWORD ValueTypes[] = {REG_NONE, REG_DWORD, REG_BINARY, REG_SZ};

// The remainder makes any number a valid index, so no input is rejected. The result refers into
// the table itself, which is why tables are passed as arrays and not as pointers.
template <typename T, std::size_t N>
const T& Pick(const T (&table)[N], unsigned byte) {
    return table[byte % N];
}

// Borrows the bytes without owning them. The position stops at size, so reading past the end is
// harmless and Done stays true from then on.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool Done() const { return at >= size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Lowest byte first: the bytes 01 02 00 00 give 0x0201, which is 513. A word cut short by the
    // end of the input gets zeros for its high bytes.
    std::uint32_t Word() {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word |= std::uint32_t{Byte()} << (8 * i);
        return word;
    }
};

// Mostly the values where the program decides; now and then any.
std::int32_t Field(Reader& input) {
    // Bytes below 0xF0 spread evenly over -2 to 12, 16 bytes for each value; 20, for example,
    // gives 20 % 15 - 2 = 3. The other 16 byte values take four more bytes as a signed number, so
    // the field's length in the input varies.
    const std::uint8_t byte = input.Byte();
    return byte < 0xF0 ? byte % 15 - 2 : static_cast<std::int32_t>(input.Word());
}

// Chooses between no key, a complete saved key, a saved key with one registry call failing early,
// and a key of arbitrary values. The number of bytes used depends on the choice, so everything
// read afterwards shifts with it.
void ReadKey(Reader& input, Script& script) {
    switch (input.Byte() % 4) {
        case 0: script.key = Key::None; return;
        case 3: {
            // One byte holds three choices: the remainder by 4 the function, the next factor of 3
            // which call fails, the rest the error. With 30: 30 % 4 = 2 is RegSetValueExA, 30 / 4
            // % 3 + 1 = 2 is the second call, and 30 / 12 = 2 is ERROR_MORE_DATA.
            const std::uint8_t failure = input.Byte();
            script.startFailure = Pick(RegistryFunctions, failure);
            script.startFailureNth = failure / 4 % 3 + 1;
            script.startFailureError = Pick(RegistryErrors, failure / 12);
        }
            [[fallthrough]];
        case 1: {
            script.key = Key::Saved;
            // Separate declarators are evaluated from left to right, which fixes the order of the
            // fields in the input. Moved into the list below, they would be read in that list's
            // order instead.
            const std::int32_t now = Field(input), never = Field(input), size = Field(input), launch = Field(input);
            // "dummy" carries the same data as "Never", so both come from a single field.
            script.values = {{"dummy", true, REG_NONE, Bytes(never)},
                             {"Never", true, REG_NONE, Bytes(never)},
                             {"Now", true, REG_NONE, Bytes(now)},
                             {"CornerSize", true, REG_NONE, Bytes(size)},
                             {"LaunchStart", true, REG_NONE, Bytes(launch)}};
            return;
        }
        default:
            script.key = Key::AnyValues;
            for (const char* name : ValueNames) {
                // Again several choices in one byte: 77 gives 77 % 4 = 1, so present; 77 / 4 % 4 =
                // 3, so REG_SZ; and 77 / 16 % 9 = 4 data bytes. Lengths run from 0 to 8, shorter
                // and longer than a DWORD.
                const std::uint8_t form = input.Byte();
                StoredValue value{name, form % 4 != 0, Pick(ValueTypes, form / 4), {}};
                const std::size_t length = form / 16 % 9;
                // A missing value still reads its data bytes, so toggling its presence leaves the
                // meaning of the following bytes alone. It also stays in the list, where Prepare
                // skips it and the printout calls it missing.
                for (std::size_t i = 0; i < length; ++i) value.data.push_back(input.Byte());
                script.values.push_back(std::move(value));
            }
            return;
    }
}

// Corners with the cursor just inside, on the edge of, or just outside a
// corner of the default size; the middle; an edge; beyond the screen; anywhere.
POINT CursorTarget(Reader& input, int width, int height) {
    const std::uint8_t where = input.Byte();
    // From -1 to 4: -1 lies one pixel outside the screen and 0 on its outermost pixel. On a width
    // of 1920, right is 1920 for -1 and 1915 for 4.
    const int offset = input.Byte() % 6 - 1;
    const int right = width - 1 - offset, bottom = height - 1 - offset;
    switch (where % 8) {
        case 0: return {offset, offset};
        case 1: return {right, offset};
        case 2: return {offset, bottom};
        case 3: return {right, bottom};
        case 4: return {width / 2, height / 2};
        // Even offsets pick the top edge, odd ones the bottom. The comparison is with 0 because -1
        // % 2 is -1 in C++, not 1.
        case 5: return {width / 2, offset % 2 == 0 ? 0 : height - 1};
        case 6: return offset % 2 == 0 ? POINT{-50, height / 2} : POINT{width + 50, -7};
        // Scales each byte to the screen, so 255 on a width of 1920 gives 1912 and the far edge is
        // never passed. A braced list is evaluated in order, so x is read before y.
        default: return {input.Byte() * width / 256, input.Byte() * height / 256};
    }
}

// Reads the kind and then only the bytes that this kind needs. screen is both input and output: it
// follows the size changes read so far, so that later cursor targets aim at the corners of the
// screen as it will be by then.
Event ReadEvent(Reader& input, DWORD when, Size& screen) {
    Event event{when, Pick(Kinds, input.Byte()), 0, 0, {}};
    switch (event.act) {
        case Act::MoveCursor: {
            const POINT target = CursorTarget(input, screen.width, screen.height);
            event.x = target.x;
            event.y = target.y;
            break;
        }
        case Act::Screen:
            screen = Pick(Screens, input.Byte());
            event.x = screen.width;
            event.y = screen.height;
            break;
        case Act::SettingsType: event.text = Pick(Texts, input.Byte()); break;
        case Act::SettingsSpin: event.x = input.Byte() % 9 - 4; break;
        // From 250 ms to 64 s in steps of 250 ms; the added 1 rules out a refusal of no length.
        case Act::RefuseShell: event.x = (input.Byte() + 1) * 250; break;
        case Act::ShellBusy:
            // From 500 ms to 16 s. y keeps the whole byte, of which Carry and Describe use the
            // lowest three bits.
            event.x = (input.Byte() % 32 + 1) * 500;
            event.y = input.Byte();
            break;
        case Act::FailRegistry: {
            // Split like the start failure, but reaching up to the sixth call: 100 gives function
            // 0, RegCreateKeyExA; call 100 / 4 % 6 + 1 = 2; and error 100 / 24 = 4, which wraps to
            // ERROR_ACCESS_DENIED.
            const std::uint8_t failure = input.Byte();
            event.text = Pick(RegistryFunctions, failure);
            event.x = failure / 4 % 6 + 1;
            event.y = static_cast<int>(Pick(RegistryErrors, failure / 24));
            break;
        }
        // These acts have no parameters, so they read no byte and leave it for the next event.
        case Act::RightClick:
        case Act::DoubleClick:
        case Act::DismissMenu:
        case Act::SettingsCloseBox:
        case Act::AboutOk:
        case Act::AboutCloseBox:
        case Act::Close:
        case Act::RestartShell:
        case Act::LoseIcons: break;
        // The raw byte is kept, and its meaning is worked out only when the event is carried out
        // or described. A new act that needs no parameter belongs in the list above, or it will
        // use up a byte.
        default: event.x = input.Byte(); break;
    }
    return event;
}

// ---- Carrying the events out --------------------------------------------------------------

const Script* Running = nullptr;

// Looked up anew for each event, because the window may not exist yet or any more; callers must
// handle null.
HWND MainWindow() { return Sim::FindWindowByClass("Dozwell"); }

bool IconShown(HWND window) {
    for (const Sim::TrayEntry& entry : Sim::TrayIcons())
        if (entry.window == window && entry.id == 1) return true;
    return false;
}

// One mouse: while the menu is open, a click anywhere else only closes it.
bool MenuTakesClick() {
    // True means that the click was spent on closing the menu and the caller must drop its own
    // action. Calling it has that side effect, so callers first check that their target is on the
    // screen; otherwise an event without a target would close the menu.
    if (Sim::OpenMenu() == nullptr) return false;
    Sim::DismissMenu();
    return true;
}

// The shell tells the window of what happens over its icon, and only while it is there.
void MouseOnIcon(UINT message, WORD highWord) {
    const HWND window = MainWindow();
    // Mere movement leaves the menu open. A click closes it even when the icon has gone, since the
    // menu is tested before the icon.
    if (message != WM_MOUSEMOVE && MenuTakesClick()) return;
    if (window != nullptr && IconShown(window))
        PostMessageA(window, TrayCallbackMessage, 1, MAKELPARAM(message, highWord));
}

// The newest dialog of this template that is on the screen: only that one
// takes the user's clicks.
HWND ShownDialog(int dialogTemplate) {
    // Later matches replace earlier ones, so the result is the last visible dialog in the list, or
    // null. A template of 0 matches any dialog.
    HWND shown = nullptr;
    for (HWND dialog : Sim::OpenDialogs())
        if ((dialogTemplate == 0 || Sim::DialogTemplate(dialog) == dialogTemplate) && Sim::IsVisible(dialog))
            shown = dialog;
    return shown;
}

// Searches from the back for the last box still open. The result points into the caller's vector
// and is valid only as long as that vector is.
const Sim::MessageBoxRecord* NewestOpenBox(const std::vector<Sim::MessageBoxRecord>& boxes) {
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if (box->open) return &*box;
    return nullptr;
}

void ChooseScreenSaver(int how) {
    // Registry strings are stored with their closing zero, so the empty one is a single zero byte:
    // the value exists but names nothing. The user's choice and the policy are noted separately,
    // since setting or clearing one leaves the other in place.
    const std::vector<BYTE> chosen = {'s', '.', 's', 'c', 'r', 0}, empty = {0};
    switch (how % 4) {
        case 0:
            Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, chosen);
            Scripted.saverChosen = true;
            break;
        case 1:
            Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, empty);
            Scripted.saverChosen = false;
            break;
        case 2:
            Sim::SeedValue(DesktopPolicyKey, "SCRNSAVE.EXE", REG_SZ, chosen);
            Scripted.policyChosen = true;
            break;
        default:
            Sim::SeedValue(DesktopPolicyKey, "SCRNSAVE.EXE", REG_SZ, empty);
            Scripted.policyChosen = false;
            break;
    }
}

// Runs at the event's time. An act whose window, dialog, menu or box is not there does nothing, so
// any order of events is valid. Compound acts call Carry again for the restart or icon loss within
// them, which keeps the counting of restarts in one place.
void Carry(const Event& event) {
    switch (event.act) {
        case Act::MoveCursor:
            Sim::MoveCursor(event.x, event.y);
            Scripted.cursor = {event.x, event.y};
            break;
        case Act::RightClick: MouseOnIcon(WM_RBUTTONUP, 0); break;
        case Act::DoubleClick: MouseOnIcon(WM_LBUTTONDBLCLK, 0); break;
        case Act::OtherMouse: {
            const Mouse& mouse = Pick(OtherMice, static_cast<unsigned>(event.x));
            MouseOnIcon(mouse.message, mouse.highWord);
            break;
        }
        case Act::ChooseItem: {
            if (Sim::OpenMenu() == nullptr) break;
            const UINT item = Pick(MenuItems, static_cast<unsigned>(event.x));
            // Noted before the item is chosen, so the request is already on record when the
            // program reacts. An entry holds the time, the exit code that goes with it and the
            // reason.
            if (item == CmdExit) Scripted.requests.push_back({Sim::Now(), 0, "Exit"});
            Sim::ChooseMenuItem(item);
            break;
        }
        case Act::DismissMenu: Sim::DismissMenu(); break;
        case Act::SettingsClick:
            // The dialog is tested first and the menu second: with both open, the click only
            // closes the menu and the control is not touched.
            if (const HWND dialog = ShownDialog(SettingsDialog); dialog && !MenuTakesClick())
                Sim::Click(dialog, Pick(SettingsControls, static_cast<unsigned>(event.x)));
            break;
        case Act::SettingsType:
            // While the menu is open, keys go to the menu.
            if (const HWND dialog = ShownDialog(SettingsDialog); dialog && Sim::OpenMenu() == nullptr)
                Sim::TypeText(dialog, CornerSizeEdit, event.text);
            break;
        case Act::SettingsSpin:
            if (const HWND dialog = ShownDialog(SettingsDialog); dialog && !MenuTakesClick())
                Sim::ClickUpDown(Sim::Control(dialog, CornerSizeSpin), event.x);
            break;
        case Act::SettingsCloseBox:
            if (const HWND dialog = ShownDialog(SettingsDialog); dialog && !MenuTakesClick())
                Sim::PressCloseBox(dialog);
            break;
        case Act::AboutOk:
            if (const HWND dialog = ShownDialog(AboutDialog); dialog && !MenuTakesClick()) Sim::Click(dialog, IDOK);
            break;
        case Act::AboutCloseBox:
            if (const HWND dialog = ShownDialog(AboutDialog); dialog && !MenuTakesClick()) Sim::PressCloseBox(dialog);
            break;
        case Act::PressKey:
            if (Sim::OpenMenu() != nullptr) {
                if (event.x % 2 == 1)
                    Sim::DismissMenu();  // Esc closes the menu; Enter with nothing picked does nothing
            } else if (const HWND dialog = ShownDialog(0)) {
                // 0 asks for the newest visible dialog of any template. Even numbers press Enter
                // and odd ones Esc, as in Describe.
                Sim::PressKey(dialog, event.x % 2 == 0 ? VK_RETURN : VK_ESCAPE);
            }
            break;
        case Act::AnswerBox: {
            if (Sim::OpenMessageBoxes() == 0 || MenuTakesClick()) break;
            // Kept in a local because the pointer found next refers into it.
            const std::vector<Sim::MessageBoxRecord> boxes = Sim::MessageBoxes();
            const Sim::MessageBoxRecord* box = NewestOpenBox(boxes);
            if (box == nullptr) break;
            // The type also carries icon and modifier bits, so the mask is needed to compare the
            // buttons alone. Boxes without Yes and No are answered with OK, whatever the event's
            // number.
            const bool yesNo = (box->type & MB_TYPEMASK) == MB_YESNO;
            Sim::AnswerMessageBox(!yesNo ? IDOK : event.x % 2 == 0 ? IDYES : IDNO);
            break;
        }
        case Act::Close:
            if (const HWND window = MainWindow()) {
                Scripted.requests.push_back({Sim::Now(), 0, "WM_CLOSE"});
                PostMessageA(window, WM_CLOSE, 0, 0);
            }
            break;
        case Act::Quit: {
            const int code = Pick(QuitCodes, static_cast<unsigned>(event.x));
            Scripted.requests.push_back({Sim::Now(), code, "a quit message"});
            // With no window, the message goes to the queue of the calling thread, and its WPARAM
            // is the exit code that the message loop receives.
            PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0);
            break;
        }
        case Act::EndSession: {
            const SessionEnd& end = Pick(SessionEnds, static_cast<unsigned>(event.x));
            // A cancelled end leaves these notes as they are. Otherwise the refusals in force are
            // copied now, because later events may change them. Only the Restart Manager's close
            // also counts as a request to exit with code 0; a log-off or shutdown just marks the
            // session as ended.
            if (!end.cancelled) {
                Scripted.sessionEnded = true;
                Scripted.shellRefusedAtSessionEnd = Scripted.shellRefuses;
                Scripted.switchRefusedAtSessionEnd = Scripted.switchRefused;
                if (end.how == ENDSESSION_CLOSEAPP) Scripted.requests.push_back({Sim::Now(), 0, end.what});
            }
            // Asked before the session end is delivered, since delivering it may change the
            // answer. The count of calls below is taken afterwards, so it includes those made
            // during delivery.
            const bool inCall = Sim::WaitingInCall();
            Sim::EndSession(end.how, end.cancelled);
            if (!end.cancelled && inCall) {
                Scripted.sessionEndedInCall = true;
                Scripted.callsAtSessionEnd = Sim::Calls().size();
            }
            break;
        }
        case Act::RestartShell: {
            ++Scripted.restarts;
            const HWND window = MainWindow();
            // Windows keeps messages from less privileged processes away from an elevated window
            // unless its filter admits them. Such a restart is counted as unheard too. Without a
            // window it counts only as a restart.
            if (Running->elevated && window != nullptr &&
                !Sim::LetsThrough(window, RegisterWindowMessageA("TaskbarCreated")))
                ++Scripted.unheardRestarts;
            Sim::RestartShell();
            break;
        }
        case Act::RefuseShell:
            Sim::RefuseShell(true);
            Scripted.shellRefuses = true;
            // The refusal ends by itself after x milliseconds. The action needs no captures, as it
            // touches only global state.
            Sim::At(Sim::Now() + static_cast<DWORD>(event.x), [] {
                Sim::RefuseShell(false);
                Scripted.shellRefuses = false;
            });
            break;
        case Act::ShellBusy: {
            // y: 1 it restarts and announces itself, else it loses the icon
            // silently; 2 it announces itself again when ready; 4 each refused
            // call waits 4 s, as against a busy taskbar.
            const int how = event.y;
            // The icon goes first and the refusal begins within the same event. With y = 5, the
            // shell restarts (1), each refused call waits (4), and no second announcement follows
            // (2 is not set).
            if ((how & 1) != 0)
                Carry({.when = event.when, .act = Act::RestartShell, .text = {}});
            else
                Carry({.when = event.when, .act = Act::LoseIcons, .text = {}});
            Sim::RefuseShell(true);
            Sim::SlowShell((how & 4) != 0 ? 4000 : 0);
            // The maximum keeps a short busy spell from cutting off a longer one noted earlier.
            if ((how & 4) != 0) Scripted.slowUntil = std::max(Scripted.slowUntil, Sim::Now() + event.x);
            Scripted.shellRefuses = true;
            // Captured by value, so the later action does not depend on the event object. The
            // refusal and the delay are lifted before the second announcement, so a program that
            // answers it by adding its icon finds the shell ready.
            Sim::At(Sim::Now() + static_cast<DWORD>(event.x), [how, when = event.when] {
                Sim::RefuseShell(false);
                Sim::SlowShell(0);
                Scripted.shellRefuses = false;
                if ((how & 2) != 0) Carry({.when = when, .act = Act::RestartShell, .text = {}});
            });
            break;
        }
        case Act::LoseIcons:
            // Nothing is announced, so the loss counts both as a restart and as one that the
            // program could not hear of.
            ++Scripted.restarts;
            ++Scripted.unheardRestarts;
            Sim::LoseIcons();
            break;
        case Act::FailRegistry: Sim::FailRegistryCall(event.text, event.x, event.y); break;
        case Act::Screen:
            Sim::SetScreen(event.x, event.y);
            Scripted.width = event.x;
            Scripted.height = event.y;
            break;
        case Act::CursorQuery:
            Scripted.cursorFails = event.x % 2 == 0;
            Sim::FailCursorQuery(Scripted.cursorFails);
            break;
        case Act::RefuseSwitch:
            Scripted.switchRefused = event.x % 2 == 0;
            // Stays true once set, even after Windows takes the flag again, while switchRefused
            // follows the current state.
            Scripted.switchEverRefused = Scripted.switchEverRefused || Scripted.switchRefused;
            Sim::RefuseSaverSwitch(Scripted.switchRefused);
            break;
        case Act::ScreenSaver: ChooseScreenSaver(event.x); break;
        case Act::TaskbarComes:
            // Lifts the refusal that Prepare set for a late taskbar. The announcement comes after
            // that and goes through RestartShell, so it is counted as a restart.
            Sim::RefuseShell(false);
            Scripted.shellRefuses = false;
            if (event.x != 0) Carry({.when = event.when, .act = Act::RestartShell, .text = {}});
            break;
    }
}

// ---- Printing ---------------------------------------------------------------------------------

std::string Describe(const Event& event) {
    // Every case either returns a text or fills this buffer before leaving the switch. A new act
    // needs a case here too, or the buffer would be returned unset. Longer output is cut to fit,
    // not overrun.
    char text[160];
    switch (event.act) {
        case Act::MoveCursor: std::snprintf(text, sizeof text, "cursor to (%d, %d)", event.x, event.y); break;
        case Act::RightClick: return "right click on the icon";
        case Act::DoubleClick: return "double click on the icon";
        case Act::OtherMouse: {
            const Mouse& mouse = Pick(OtherMice, static_cast<unsigned>(event.x));
            std::snprintf(text, sizeof text, "mouse message 0x%X (high word 0x%X) over the icon", mouse.message,
                          mouse.highWord);
            break;
        }
        case Act::ChooseItem:
            std::snprintf(text, sizeof text, "choose menu item %u", Pick(MenuItems, static_cast<unsigned>(event.x)));
            break;
        case Act::DismissMenu: return "click outside the menu";
        case Act::SettingsClick:
            std::snprintf(text, sizeof text, "Settings: click control %d",
                          Pick(SettingsControls, static_cast<unsigned>(event.x)));
            break;
        case Act::SettingsType: return "Settings: type \"" + event.text + "\" into the size box";
        case Act::SettingsSpin: std::snprintf(text, sizeof text, "Settings: %+d on the up-down arrows", event.x); break;
        case Act::SettingsCloseBox: return "Settings: close box";
        case Act::AboutOk: return "About: click OK";
        case Act::AboutCloseBox: return "About: close box";
        case Act::PressKey:
            return event.x % 2 == 0 ? "press Enter on the dialog in front" : "press Esc on the dialog in front";
        case Act::AnswerBox: return event.x % 2 == 0 ? "message box: first button" : "message box: second button";
        case Act::Close: return "WM_CLOSE from outside";
        case Act::Quit:
            std::snprintf(text, sizeof text, "quit message with %d from outside",
                          Pick(QuitCodes, static_cast<unsigned>(event.x)));
            break;
        case Act::RestartShell: return "the shell restarts";
        case Act::RefuseShell:
            std::snprintf(text, sizeof text, "the shell refuses every call for %d ms", event.x);
            break;
        case Act::ShellBusy:
            std::snprintf(text, sizeof text, "the shell %s, then refuses every call%s for %d ms%s",
                          (event.y & 1) != 0 ? "restarts" : "loses the icon silently",
                          (event.y & 4) != 0 ? ", each kept waiting 4 s," : "", event.x,
                          (event.y & 2) != 0 ? " and announces itself again" : "");
            break;
        case Act::LoseIcons: return "the shell loses the icon and tells nobody";
        case Act::FailRegistry:
            std::snprintf(text, sizeof text, "call %d of %s from now fails with %d", event.x, event.text.c_str(),
                          event.y);
            break;
        case Act::Screen: std::snprintf(text, sizeof text, "screen becomes %d x %d", event.x, event.y); break;
        case Act::CursorQuery: return event.x % 2 == 0 ? "the cursor cannot be read" : "the cursor can be read";
        case Act::RefuseSwitch:
            return event.x % 2 == 0 ? "Windows refuses the screen-saver flag"
                                    : "Windows takes the screen-saver flag again";
        case Act::EndSession: return Pick(SessionEnds, static_cast<unsigned>(event.x)).what;
        case Act::TaskbarComes: return event.x != 0 ? "the taskbar comes and announces itself" : "the taskbar comes";
        case Act::ScreenSaver: {
            // In the order of the cases in ChooseScreenSaver; the two must change together.
            const char* const how[] = {"a screen saver is chosen", "the chosen screen saver is cleared",
                                       "a policy sets a screen saver", "the policy's screen saver is cleared"};
            return how[event.x % 4];
        }
    }
    return text;
}

// Gives, for example, "Now type 3 [05 A0]" for two bytes of REG_BINARY. The type is printed as its
// number and the data as hex, so malformed values show exactly as stored.
std::string DescribeValue(const StoredValue& value) {
    if (!value.present) return value.name + " missing";
    std::string text = value.name + " type " + std::to_string(value.type) + " [";
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", value.data[i]);
        if (i) text += ' ';
        text += byte;
    }
    return text + "]";
}

}  // namespace

// Depends on nothing but the bytes, so the same input always gives the same script. Empty input is
// valid: the plain command line, a clock at 0, no key, a 640 x 480 screen, no events and a limit
// of 3000 ms.
Script ReadScript(const std::uint8_t* data, std::size_t size) {
    Reader input{data, size};
    Script script;
    // The first byte's low bits the command line, its high bits the clock.
    const std::uint8_t first = input.Byte();
    const CommandLine& line = Pick(CommandLines, first);
    script.commandLine = line.line;
    script.hidden = line.hidden;
    script.clockStart = Pick(ClockStarts, first / std::size(CommandLines));
    // Each bit is a separate choice: 0x2A means boxes held, elevated, a late taskbar and
    // screen-saver choice 2.
    const std::uint8_t flags = input.Byte();
    script.boxesHeld = (flags & 0x01) == 0;
    script.elevated = (flags & 0x02) != 0;
    script.lackFilter = (flags & 0x04) != 0;
    // Late wins over misreporting when both bits are set. Only a late taskbar reads a further
    // byte: 119 brings it after 120 s, while 200 or more adds no event for it.
    script.taskbar = (flags & 0x08) != 0 ? Taskbar::Late : (flags & 0x80) != 0 ? Taskbar::Misreports : Taskbar::Ready;
    script.screenSaver = flags >> 4 & 3;
    // Mostly within the two minutes it is waited for; now and then never.
    if (script.taskbar == Taskbar::Late)
        if (const std::uint8_t late = input.Byte(); late < 200)
            script.events.push_back(
                {.when = (late + 1u) * 1000u, .act = Act::TaskbarComes, .x = (flags & 0x40) != 0 ? 1 : 0, .text = {}});
    ReadKey(input, script);
    // A working copy that ReadEvent changes as it reads; the script's own width and height keep
    // the starting size.
    Size screen = Pick(Screens, input.Byte());
    script.width = screen.width;
    script.height = screen.height;

    DWORD when = 0;
    while (!input.Done() && script.events.size() < MostEvents) {
        const std::uint8_t delay = input.Byte();
        // Small delays go up to 5975 ms in steps of 25 ms. From 0xF0 on they are long waits, from
        // 30 s to 8 minutes, so a few bytes can cross a clock wrap. A delay of 0 puts two events
        // at the same moment.
        when += delay < 0xF0 ? delay * 25u : (delay - 0xEFu) * 30000u;
        // The event that would pass the limit is dropped with all that follow, but when has
        // already grown by its delay. The time limit below starts from that, so such a run goes on
        // idle for the extra time.
        if (when > LongestScript) break;
        script.events.push_back(ReadEvent(input, when, screen));
    }
    DWORD last = when;
    // A late taskbar may come after the last event read, so the latest time has to be searched
    // for.
    for (const Event& event : script.events) last = std::max(last, event.when);
    script.timeLimit = last + Aftermath;
    // Needed because the taskbar's event was put in front of earlier ones. A stable sort keeps
    // events of the same moment in the order they were read.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.when < b.when; });
    return script;
}

// Has to run before WinMain, because the command line, the clock, the registry and the shell must
// be in place when the program starts. Notes left from an earlier run are cleared before anything
// is set.
void Prepare(const Script& script) {
    Running = &script;
    Scripted = {};
    Scripted.width = script.width;
    Scripted.height = script.height;
    Scripted.cursor = {script.width / 2, script.height / 2};
    Sim::SetCommandLine(script.commandLine);
    Sim::SetClockStart(script.clockStart);
    Sim::HoldMessageBoxes(script.boxesHeld);
    Sim::RunElevated(script.elevated);
    Sim::LackMessageFilter(script.lackFilter);
    Sim::SetScreen(script.width, script.height);
    Sim::MoveCursor(Scripted.cursor.x, Scripted.cursor.y);
    // The numbers are not those of ChooseScreenSaver: 1 is a chosen saver, 2 one set by policy, 3
    // an empty user value, and 0 writes nothing.
    if (script.screenSaver == 1) ChooseScreenSaver(0);
    if (script.screenSaver == 2) ChooseScreenSaver(2);
    if (script.screenSaver == 3) ChooseScreenSaver(1);
    for (const StoredValue& value : script.values)
        if (value.present) Sim::SeedValue(SettingsKey, value.name, value.type, value.data);
    if (!script.startFailure.empty())
        Sim::FailRegistryCall(script.startFailure, script.startFailureNth, script.startFailureError);
    if (script.taskbar == Taskbar::Late) {
        // In force before the program starts, so its first attempt to add an icon is refused too.
        // It lasts until an event lifts it.
        Sim::RefuseShell(true);
        Scripted.shellRefuses = true;
    }
    if (script.taskbar == Taskbar::Misreports) {
        Sim::MisreportShell(true);
        // Until the program first waits: only its first add is answered wrong.
        Sim::At(0, [] { Sim::MisreportShell(false); });
    }
    // The session's end is sent: it may come while the program waits in a call.
    for (const Event& event : script.events)
        (event.act == Act::EndSession ? Sim::SendAt : Sim::At)(event.when, [&event] { Carry(event); });
    Sim::SetTimeLimit(script.timeLimit);
}

// Reads only the script and none of the notes in Scripted, so it prints the same whenever it is
// called, even halfway through a run.
void PrintScript(const Script& script) {
    std::fprintf(stderr, "script:\n  command line \"%s\"%s; GetTickCount starts at %u\n", script.commandLine.c_str(),
                 script.hidden ? " (no permanent icon)" : "", static_cast<unsigned>(script.clockStart));
    std::fprintf(stderr, "  message boxes %s%s%s%s\n", script.boxesHeld ? "wait for an answer" : "answered at once",
                 script.elevated ? ", elevated" : "", script.lackFilter ? ", no message filter" : "",
                 script.taskbar == Taskbar::Late         ? ", the taskbar is late at start"
                 : script.taskbar == Taskbar::Misreports ? ", the taskbar answers the first add with failure"
                                                         : "");
    // Indexed by the two-bit choice from ReadScript, in the order that Prepare uses.
    const char* const savers[] = {"no screen saver chosen", "a screen saver chosen", "a screen saver set by policy",
                                  "an empty screen saver value"};
    std::fprintf(stderr, "  %s; screen %d x %d\n", savers[script.screenSaver], script.width, script.height);
    if (script.key == Key::None) std::fprintf(stderr, "  no settings key\n");
    for (const StoredValue& value : script.values) std::fprintf(stderr, "  key: %s\n", DescribeValue(value).c_str());
    if (!script.startFailure.empty())
        std::fprintf(stderr, "  call %d of %s fails with %d\n", script.startFailureNth, script.startFailure.c_str(),
                     static_cast<int>(script.startFailureError));
    // ReadScript has sorted the events, so they print in the order in which they are due, with
    // times counted from the start and not from the clock's starting value.
    for (const Event& event : script.events)
        std::fprintf(stderr, "  %7u ms  %s\n", static_cast<unsigned>(event.when), Describe(event).c_str());
    std::fprintf(stderr, "  %7u ms  time limit\n", static_cast<unsigned>(script.timeLimit));
}

}  // namespace ProgramFuzz
