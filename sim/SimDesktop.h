// What a test sees of the simulated desktop.
//
// One desktop per process: a primary screen and a cursor, the screen saver,
// the shell's notification area, the program's resources, the registry,
// windows with a message queue on a virtual clock, menus and dialogs. Every
// Win32 call the program makes is answered here and written to an ordered
// call log, so a test can say "this tick made exactly these calls".
#pragma once

#include "platform/Win32.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sim {

// A fresh desktop: 640 x 480 screen, cursor at its centre, screen saver flag
// on, no tray icons, an empty registry, clock at 0 (and GetTickCount too),
// empty call log.
void Reset();

// ---- The call log ---------------------------------------------------------------

const std::vector<std::string>& Calls();
std::vector<std::string> TakeCalls();  // the log so far, which then starts empty
std::vector<std::string> CallsNamed(const std::vector<std::string>& functions);  // only these functions
void SetCallLog(bool on);  // off: calls are answered but not written down

// How the log writes a window handle: the class name of a window the desktop
// created ("Dozwell"), else the handle's value in hex.
std::string Label(HWND window);

// ---- Screen, cursor and screen saver ---------------------------------------------

void SetScreen(int width, int height);
void MoveCursor(int x, int y);
void FailCursorQuery(bool fail);  // GetCursorPos fails, as on the secure desktop
bool SaverFlag();                 // the system's screen-saver-active flag
void SetSaverFlag(bool on);
void RefuseSaverSwitch(bool refuse);  // SPI_SETSCREENSAVEACTIVE fails, as it may while the session is locked
int SaverStarts();                    // how often the screen saver was asked to start
bool DisplayKeptOn();                 // a continuous ES_DISPLAY_REQUIRED is in force

// ---- The program's module and its icons ---------------------------------------------

HINSTANCE Instance();
int IconNumber(HICON icon);  // the resource number an icon was loaded from; 0 for none

// ---- The shell's notification area ---------------------------------------------------

struct TrayEntry {
    HWND window;
    UINT id;
    UINT callbackMessage;
    int icon;  // resource number of the image shown
    std::string tip;
};
std::vector<TrayEntry> TrayIcons();
void RefuseShell(bool refuse);  // every Shell_NotifyIconA fails
// Every Shell_NotifyIconA is carried out but answered with failure, as by a
// busy taskbar that answers after the caller has stopped waiting.
void MisreportShell(bool misreport);
// Each Shell_NotifyIconA that fails keeps the caller waiting this long on the
// clock, as a busy taskbar does (Windows waits 4 s for it).
void SlowShell(DWORD wait);
// The shell loses its icons and announces "TaskbarCreated", posted; or sent,
// which reaches the program at once, also inside a call that waits (from a
// Sim::SendAt action), as Windows hands a thread in a send the messages sent to it.
void RestartShell(bool sent = false);
void LoseIcons();     // the shell loses its icons and says nothing, as a restart whose notice never came
// ShellExecuteA's file and parameters, in the order the program asked.
struct ShellRun {
    std::string file;
    std::string parameters;
};
std::vector<ShellRun> ShellRuns();

// ---- Registry (HKEY_CURRENT_USER) --------------------------------------------------------

struct RegValue {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const RegValue&) const = default;
};
bool KeyExists(const std::string& path);
void SeedValue(const std::string& path, const std::string& name, DWORD type, std::vector<BYTE> data);
std::optional<RegValue> ReadValue(const std::string& path, const std::string& name);
std::vector<std::string> ValueNames(const std::string& path);  // in the order they were created
// The nth call (1 = the next one) of the named registry function from now on fails with error.
void FailRegistryCall(const std::string& function, int nth, LSTATUS error);
int OpenKeyHandles();           // key handles opened and not yet closed
int PendingRegistryFailures();  // failures planned with FailRegistryCall that have not happened yet

// ---- Time, windows and messages ----------------------------------------------------------

DWORD Now();                                        // virtual milliseconds since Reset
void At(DWORD when, std::function<void()> action);  // runs when the clock reaches when, before timers due then
// The same for a message that another process sends (the session's end, say):
// it runs at its time even while the program waits inside a call (a busy
// shell's), as Windows hands sent messages to a thread waiting in a send.
void SendAt(DWORD when, std::function<void()> action);
bool WaitingInCall();  // the program waits inside a call just now (a sent message's action asks)
// What GetTickCount (and a message's time) says at Now() 0: a sign-in may come
// at any time since the system started, and the count wraps every 49.7 days.
void SetClockStart(DWORD tickCount);
void SetTimeLimit(DWORD when);                      // the program is stopped here (default: one hour)
bool TimedOut();                                    // the limit was reached, or nothing was left to happen
void SetCommandLine(const std::string& line);

// The session ends (how: 0 for a shut-down, ENDSESSION_LOGOFF), or with
// ENDSESSION_CLOSEAPP the Restart Manager closes the program: each top-level
// window of a class is asked with WM_QUERYENDSESSION, then told with
// WM_ENDSESSION whether the end goes on; `cancelled` is another program
// refusing. A session that ends ends the process a few seconds after its
// answer, once the other programs have answered theirs (TimedOut and
// SessionEnded then say so); the Restart Manager instead waits for the
// program to end by itself. Returns whether every window agreed.
bool EndSession(LPARAM how, bool cancelled = false);
bool SessionEnded();

void FailClassRegistration(bool fail);        // RegisterClassExA fails and registers nothing
void SetDefWindowProcResult(LRESULT result);  // what DefWindowProcA returns (default 0)

// A look at the program between two messages, for checks that must hold
// whatever it does: `taken` runs when one of its loops (its own, a menu's, a
// dialog's, a message box's) takes a message, before it is handled; `waiting`
// when a loop asks for the next one, so everything the message before did is
// done, unless that message opened the loop that asks. Reset removes both.
void ObserveMessages(std::function<void(const MSG& taken)> taken, std::function<void()> waiting);

// The loops that run inside the program's own, outermost first: the last one
// takes the next message, or the program's own loop when there is none.
struct ModalLoop {
    enum Kind { Menu, Dialog, MessageBox } kind;
    HWND dialog;  // a dialog's loop: that dialog
};
std::vector<ModalLoop> ModalLoops();

HWND FindWindowByClass(const std::string& className);
bool IsWindow(HWND window);
bool IsVisible(HWND window);
HWND Foreground();

// Message boxes: each is answered at once with its first button (OK, or Yes),
// as by a user who presses Enter, unless boxes are held: a held box stays open
// in a loop of its own, which keeps dispatching ticks, until AnswerMessageBox
// (or the program quits, or its owner is destroyed, when it answers 0).
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    bool open;
    int answer;
    DWORD openedAt;  // Now() when it opened
};
std::vector<MessageBoxRecord> MessageBoxes();
void HoldMessageBoxes(bool hold);
void AnswerMessageBox(int button);  // the newest open box closes with this button when its loop next looks
int OpenMessageBoxes();

// The program runs elevated: a message from a less privileged process (the
// shell's "TaskbarCreated") reaches a window only if it lets it through with
// ChangeWindowMessageFilterEx, or ChangeWindowMessageFilter for the whole process.
void RunElevated(bool elevated);
// Vista: user32.dll has no ChangeWindowMessageFilterEx, only ChangeWindowMessageFilter,
// which lets a message through to every window of the process.
void LackMessageFilter(bool lack);
// An older Windows: user32.dll has no function of this name (Windows 10
// before 1703 lacks SetProcessDpiAwarenessContext, XP SetProcessDPIAware too).
void LackUser32Function(const std::string& name);
// The DPI awareness the process declared: "per-monitor v2", "system", or
// empty while it has declared none.
std::string DpiAwareness();
bool LetsThrough(HWND window, UINT message);

// ---- Menus --------------------------------------------------------------------------------
//
// The user's actions below are input: they take effect when the open menu's or
// dialog's loop next takes a message, at the same virtual time, so a test
// gives them from a Sim::At action while that loop runs.

struct MenuItemState {
    UINT id;
    std::string text;
    bool separator;
    bool checked;
    bool popup;
};
std::vector<MenuItemState> MenuItems(HMENU menu);
bool MenuItemChecked(HMENU menu, UINT id);  // the command item, sub-menus searched too
// A dialog or a held message box that opens while the menu is open closes
// it without a choice, as the window that becomes active ends the menu.
HMENU OpenMenu();  // the popup menu being tracked, or null
POINT OpenMenuPosition();
void ChooseMenuItem(UINT id);  // the user clicks this item of the open menu
void DismissMenu();            // the user clicks outside the open menu

// ---- Dialogs --------------------------------------------------------------------------------

// A dialog leaves the screen when it ends (IsVisible turns false), but stays
// among the open ones until its loop resumes and destroys it.
std::vector<HWND> OpenDialogs();  // oldest first
HWND TopDialog();                 // the newest open dialog, or null
int DialogTemplate(HWND dialog);  // the resource number it was built from
std::string WindowText(HWND window);
RECT WindowRect(HWND window);  // pixels: a dialog on the screen, a control in its dialog
HWND Control(HWND dialog, int id);
void Click(HWND dialog, int id);                              // the user clicks this control
void TypeText(HWND dialog, int id, const std::string& text);  // replaces the control's text
void PressKey(HWND dialog, int virtualKey);                   // VK_RETURN or VK_ESCAPE
void PressCloseBox(HWND dialog);
bool IsChecked(HWND dialog, int id);
struct UpDownState {
    HWND buddy;
    int lower;
    int upper;
    int position;
};
std::optional<UpDownState> UpDown(HWND control);  // none unless it is an up-down control
void ClickUpDown(HWND control, int steps);        // positive steps up, negative down

}  // namespace Sim
