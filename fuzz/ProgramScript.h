// The program fuzzer's input turned into a script: how the desktop is set up
// before the program starts, and what a user and the system do at which
// virtual time while it runs.
#pragma once

#include "platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ProgramFuzz {

enum class Act {
    MoveCursor,
    RightClick,   // on the tray icon, when it is there
    DoubleClick,  // likewise
    OtherMouse,   // any other mouse message over the icon
    ChooseItem,   // in the open menu
    DismissMenu,
    SettingsClick,  // a control of the Settings dialog
    SettingsType,   // into its size box
    SettingsSpin,   // its up-down arrows
    SettingsCloseBox,
    AboutOk,
    AboutCloseBox,
    PressKey,   // Enter or Esc, on the dialog in front
    AnswerBox,  // the first or the second button of the open message box
    Close,      // WM_CLOSE from outside
    Quit,       // a quit message from outside
    RestartShell,
    RefuseShell,   // for a while
    ShellBusy,     // the shell restarts or loses the icon, then refuses every call for a while
    LoseIcons,     // the shell loses its icons and tells nobody
    FailRegistry,  // a registry call from now on fails
    Screen,
    CursorQuery,   // fails, or works again
    RefuseSwitch,  // Windows refuses the screen-saver flag, or takes it again
    ScreenSaver,   // one chosen or not, by the user or by policy
    EndSession,    // log-off, shut-down, the Restart Manager, or a log-off another program cancels
    TaskbarComes,  // a taskbar late at start is ready (x: it announces itself)
};

// The taskbar as the program starts: ready; late, refusing every call until
// it comes (if ever); or one that takes the first add but answers failure.
enum class Taskbar { Ready, Late, Misreports };

struct Event {
    DWORD when;
    Act act;
    int x = 0, y = 0;  // cursor, screen size, or the act's parameters
    std::string text;  // typed text, registry function
};

enum class Key { None, Saved, AnyValues };

struct StoredValue {
    std::string name;
    bool present;
    DWORD type;
    std::vector<BYTE> data;
};

struct Script {
    std::string commandLine;
    DWORD clockStart;  // GetTickCount at the start
    bool hidden;       // the command line ends with the switch
    bool boxesHeld;
    bool elevated;
    bool lackFilter;
    Taskbar taskbar;
    int screenSaver;  // 0 none, 1 chosen, 2 chosen by policy, 3 an empty value
    Key key;
    std::vector<StoredValue> values;
    std::string startFailure;  // a registry function failing during start-up, or empty
    int startFailureNth = 0;
    LSTATUS startFailureError = 0;
    int width, height;
    std::vector<Event> events;
    DWORD timeLimit;
};

// A request to end the program, as the script made it.
struct EndRequest {
    DWORD when;
    int code;
    const char* what;
};

// What the script has made of the desktop so far, kept by the actions as they
// run: what the program is checked against.
struct Desktop {
    int width, height;
    POINT cursor;
    bool cursorFails;
    bool switchRefused;
    bool switchEverRefused;
    bool shellRefuses;
    DWORD slowUntil;  // till then the shell may keep the program waiting 4 s in each refused call
    bool saverChosen;
    bool policyChosen;
    int restarts;         // shell restarts and losses of the icons, heard or not
    int unheardRestarts;  // those whose notice the program could not get, or that had none
    bool sessionEnded;    // the program was told that the session ends (or the Restart Manager closes it)
    bool shellRefusedAtSessionEnd;
    bool switchRefusedAtSessionEnd;  // the flag given back then may not have been taken
    // The session's end came while the program waited in a call: the calls
    // of the message it was handling up to the end's own, included.
    bool sessionEndedInCall;
    std::size_t callsAtSessionEnd;
    std::vector<EndRequest> requests;
};

extern Desktop Scripted;

Script ReadScript(const std::uint8_t* data, std::size_t size);
// Seeds the desktop as the script says and schedules its events.
void Prepare(const Script& script);
void PrintScript(const Script& script);

}  // namespace ProgramFuzz
