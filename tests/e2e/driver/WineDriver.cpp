// WineDriver: acts on a running Dozwell from inside the same Wine session, for
// the end-to-end tests. Every command prints one plain line (or one per item)
// and exits 0 on success, 1 when the thing asked for is not there, 2 on misuse.
//
// Usage: WineDriver [--wait MS] COMMAND [ARGS]
//   --wait MS   keep retrying a window lookup for up to MS milliseconds
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* AppClass = "Dozwell";
constexpr const char* SettingsKey = "Software\\Vantorell\\Dozwell";
// WM_USER is 0x400, the 1024 that the usage text names.
constexpr UINT TrayCallback = WM_USER;

// The budget that WaitFor and CmdTrayTime share. It is set in main before a command runs; 0 means
// a single look without waiting.
DWORD WaitMs = 0;

// These values are the exit codes: main returns a command's result unchanged.
enum Result { Ok = 0, Missing = 1, Misuse = 2 };

// Writes to stderr, so that a script reading stdout doesn't take the help for an answer. It
// returns Misuse so that a caller can end with return Usage().
int Usage()
{
    std::fputs(
        "usage: WineDriver [--wait MS] COMMAND [ARGS]\n"
        "  find                      the Dozwell window exists\n"
        "  close [send]              WM_CLOSE to it (posted, or sent)\n"
        "  quit CODE                 WM_QUIT with CODE to its thread\n"
        "  endsession HOW [kill]     WM_QUERYENDSESSION, then WM_ENDSESSION, sent\n"
        "                            as Windows does: HOW is logoff, shutdown,\n"
        "                            closeapp (the Restart Manager) or cancel;\n"
        "                            prints the answer to the question; with\n"
        "                            kill, ends the process at once after it,\n"
        "                            as Windows may at the session's end\n"
        "  tray MOUSEMSG             callback 1024 with lParam = MOUSEMSG\n"
        "                            (number or rbuttonup, lbuttondblclk, ...)\n"
        "  command ID                WM_COMMAND with ID to it\n"
        "  windows                   visible top-level windows of its process\n"
        "  menu                      a visible popup menu (#32768) exists\n"
        "  menukey KEY...            post keys (down, up, return, escape,\n"
        "                            or a letter) to the visible popup menu\n"
        "  tooltip                   print the text of a visible tooltip\n"
        "  dialog TITLE              a visible window with that title exists\n"
        "  click TITLE ID            BM_CLICK on control ID of that window\n"
        "  checked TITLE ID          print 1 or 0: BM_GETCHECK of control ID\n"
        "  gettext TITLE ID          print the text of control ID (0: window)\n"
        "  settext TITLE ID TEXT     set the text of control ID\n"
        "  rect TITLE ID             screen rectangle of control ID (0: window):\n"
        "                            left top right bottom\n"
        "  controls TITLE            list the controls: id class checked text\n"
        "  regdump                   the values of the settings key\n"
        "  regset NAME TYPE HEX      write one value under the settings key\n"
        "  regdelete                 remove the settings key\n"
        "  saver                     SPI_GETSCREENSAVEACTIVE as 0 or 1\n"
        "  screen                    screen width and height\n"
        "  cursor [X Y]              print, or set, the cursor position\n"
        "  trayarea                  the shown tray's client area on the screen:\n"
        "                            left top right bottom\n"
        "  trayicons                 the shown tray's icons on the screen, one\n"
        "                            line each: left top right bottom\n"
        "  traytime                  print waiting, look every millisecond for up\n"
        "                            to --wait MS for an icon in the shown tray,\n"
        "                            and print when it came, in Unix seconds\n"
        "  traymove X Y              move the shown tray so that its first icon's\n"
        "                            centre lies at X Y\n"
        "  trayprobe                 add a tray icon of its own and remove it:\n"
        "                            prints added or refused\n"
        "  traydelete                take Dozwell's icon out of the tray, as a\n"
        "                            restarting shell loses it: prints deleted\n"
        "                            or refused\n"
        "  notice                    broadcast TaskbarCreated, as a new shell does\n"
        "  standin FILE [announce] [delete]\n"
        "                            a taskbar that is not ready yet: the first\n"
        "                            Shell_TrayWnd, refusing every tray call and\n"
        "                            printing it, until FILE exists; with\n"
        "                            announce it then broadcasts TaskbarCreated;\n"
        "                            with delete it first takes Dozwell's icon\n"
        "                            out of the tray, so that Dozwell's next call\n"
        "                            meets the stand-in\n",
        stderr);
    return Misuse;
}

// Base 0 lets strtol tell the notation by its prefix: "517" and "0x205" give the same number,
// while "010" is octal and gives 8. The whole text must be a number, so "12x" and an empty text
// are refused. The output is written even when the result is false, so callers must look at the
// result first.
bool ParseNumber(const char* text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

// Retries a lookup until it yields a window or the --wait budget is spent.
template <typename Lookup>
HWND WaitFor(Lookup lookup)
{
    // Elapsed time is taken as an unsigned difference, which stays right when GetTickCount wraps
    // to 0 after some 49 days.
    const DWORD start = GetTickCount();
    for (;;) {
        // The lookup comes before the time check, so it runs at least once even with a budget of
        // 0. With --wait 120 the looks fall at about 0, 50, 100 and 150 ms, the last one just past
        // the budget.
        if (HWND found = lookup())
            return found;
        if (GetTickCount() - start >= WaitMs)
            return nullptr;
        Sleep(50);
    }
}

HWND AppWindow()
{
    // FindWindow also finds hidden windows, so Dozwell's main window need not be showing. The
    // searches through VisibleTopLevel do ask for a visible one.
    return WaitFor([] { return FindWindowA(AppClass, nullptr); });
}

std::string ClassOf(HWND window)
{
    // Zeroed first, so that a window that is gone by now gives an empty name and not stray bytes.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// WM_GETTEXT works across processes where GetWindowTextA does not read
// controls of another process.
std::string TextOf(HWND window)
{
    // Stays empty when the window doesn't answer in time, so callers can't tell a hung window from
    // one without text. The size passed includes the terminating zero, which leaves room for 1023
    // characters.
    char text[1024] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

// Carries the wishes into one EnumWindows run and the match out of it, by a pointer in the
// callback's LPARAM.
struct TopLevelSearch {
    std::string className;  // empty: any
    std::string title;      // empty: any
    HWND found = nullptr;
};

// Returning TRUE moves the enumeration on to the next window; FALSE ends it at the first match.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    // The class is compared before the title because TextOf sends a message and can take up to 2 s
    // on a window that does not answer. Both comparisons heed case.
    if (!search->className.empty() && ClassOf(window) != search->className)
        return TRUE;
    if (!search->title.empty() && TextOf(window) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleTopLevel(const std::string& className, const std::string& title)
{
    return WaitFor([&] {
        // Built afresh on each retry. EnumWindows also returns FALSE when the callback stops it,
        // so the outcome is read from the found field and not from its result.
        TopLevelSearch search{className, title};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

HWND Dialog(const char* title)
{
    return VisibleTopLevel("", title);
}

// An id of 0 stands for the window itself. A malformed id, a missing window and a missing control
// all come back as null, so callers report "control not found" and exit 1, not 2. The --wait
// budget covers the window's coming; the control is looked up once after that.
HWND Control(const char* title, const char* idText)
{
    long id = 0;
    if (!ParseNumber(idText, id))
        return nullptr;
    HWND dialog = Dialog(title);
    if (!dialog)
        return nullptr;
    return id == 0 ? dialog : GetDlgItem(dialog, static_cast<int>(id));
}

// Turns a handle into the printed line and the exit code together. Commands also call it with a
// null handle to end with "not found", and after posting a message, where "found" says that the
// target was there and not that the message has been acted on.
int Report(HWND window, const char* what)
{
    if (!window) {
        std::printf("%s not found\n", what);
        return Missing;
    }
    std::printf("%s found %p\n", what, static_cast<void*>(window));
    return Ok;
}

struct NamedMessage {
    const char* name;
    UINT message;
};

constexpr NamedMessage MouseMessages[] = {
    {"mousemove", WM_MOUSEMOVE},         {"lbuttondown", WM_LBUTTONDOWN},
    {"lbuttonup", WM_LBUTTONUP},         {"lbuttondblclk", WM_LBUTTONDBLCLK},
    {"rbuttondown", WM_RBUTTONDOWN},     {"rbuttonup", WM_RBUTTONUP},
    {"rbuttondblclk", WM_RBUTTONDBLCLK}, {"mbuttondown", WM_MBUTTONDOWN},
    {"mbuttonup", WM_MBUTTONUP},         {"mbuttondblclk", WM_MBUTTONDBLCLK},
};

// Names are tried first, without regard to case, and then numbers: "rbuttonup", "RButtonUp",
// "0x205" and "517" all give WM_RBUTTONUP.
bool ParseMouseMessage(const char* text, long& out)
{
    for (const auto& named : MouseMessages)
        if (lstrcmpiA(named.name, text) == 0) {
            out = named.message;
            return true;
        }
    return ParseNumber(text, out);
}

int CmdFind()
{
    return Report(AppWindow(), "Dozwell");
}

int CmdClose(bool send)
{
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    if (send) {
        // The reply comes after the destruction, which ends Dozwell's loop.
        SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    } else {
        // Returns before Dozwell has handled the message, so its window may still be there when
        // this command ends.
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return Report(window, "Dozwell");
}

// WM_QUIT belongs to a thread and not to a window, so it is posted to the thread that owns
// Dozwell's window. It makes GetMessage return 0 there, with CODE in wParam, and no WM_CLOSE comes
// before it.
int CmdQuit(const char* codeText)
{
    long code = 0;
    if (!ParseNumber(codeText, code))
        return Usage();
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    PostThreadMessageA(GetWindowThreadProcessId(window, nullptr), WM_QUIT,
                       static_cast<WPARAM>(code), 0);
    return Report(window, "Dozwell");
}

// The question first; then, as when another program refused, or as when
// every program agreed, the outcome.
int CmdEndSession(const char* how, bool kill)
{
    // "shutdown" keeps the reason 0, which is how Windows marks a shutdown or restart. "cancel"
    // asks the same question as "logoff" and differs later, in the outcome.
    LPARAM reason = 0;
    bool ending = true;
    if (std::strcmp(how, "logoff") == 0 || std::strcmp(how, "cancel") == 0)
        reason = static_cast<LPARAM>(ENDSESSION_LOGOFF);
    else if (std::strcmp(how, "closeapp") == 0)
        reason = ENDSESSION_CLOSEAPP;
    else if (std::strcmp(how, "shutdown") != 0)
        return Usage();
    if (std::strcmp(how, "cancel") == 0)
        ending = false;
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    // Stays 0 when the question times out, which then prints just like a refusal.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, reason, SMTO_ABORTIFHUNG, 5000, &answer);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Opened before the outcome is sent, since Dozwell may exit on WM_ENDSESSION. The handle goes
    // on naming that process, while an id looked up afterwards might name none, or a new one.
    HANDLE process = kill ? OpenProcess(PROCESS_TERMINATE, FALSE, processId) : nullptr;
    // The outcome follows from HOW and not from the answer: "cancel" sends FALSE even if Dozwell
    // agreed, and the others send TRUE even if it refused.
    SendMessageTimeoutA(window, WM_ENDSESSION, ending ? TRUE : FALSE, reason, SMTO_ABORTIFHUNG, 5000, nullptr);
    if (kill) {
        if (!process)
            return Report(nullptr, "Dozwell's process");
        // By now Dozwell has answered WM_ENDSESSION or the 5 s have run out. None of its own
        // clean-up runs after this. If it has already exited, the call fails and changes nothing.
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
    std::printf("%lu\n", static_cast<unsigned long>(answer));
    return Ok;
}

int CmdTray(const char* messageText)
{
    long message = 0;
    if (!ParseMouseMessage(messageText, message))
        return Usage();
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    // Laid out as the shell's classic callback: wParam is the icon's id, 1, the same id that
    // DeleteAppIcon uses, and lParam is the mouse message. It is posted, so a menu or dialog that
    // it opens doesn't hold the driver up.
    PostMessageA(window, TrayCallback, 1, static_cast<LPARAM>(message));
    return Report(window, "Dozwell");
}

int CmdCommand(const char* idText)
{
    long id = 0;
    if (!ParseNumber(idText, id))
        return Usage();
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    // With lParam 0 and, for ids up to 65535, a high word of 0 in wParam, the message looks like
    // one from a menu item.
    PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return Report(window, "Dozwell");
}

// The LPARAM is the process id itself, not a pointer. Returning TRUE for each window keeps the
// listing going to the end.
BOOL CALLBACK ListTopLevel(HWND window, LPARAM param)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == static_cast<DWORD>(param) && IsWindowVisible(window))
        std::printf("%p %s \"%s\"\n", static_cast<void*>(window), ClassOf(window).c_str(),
                    TextOf(window).c_str());
    return TRUE;
}

int CmdWindows()
{
    HWND window = AppWindow();
    if (!window)
        return Report(window, "Dozwell");
    DWORD process = 0;
    // The process is found through the main window, but that window is listed only if it is
    // visible. The listing may thus be empty and the exit code still 0.
    GetWindowThreadProcessId(window, &process);
    EnumWindows(ListTopLevel, static_cast<LPARAM>(process));
    return Ok;
}

int CmdMenu()
{
    // "#32768" is the system's own class for popup menus. The empty title matches any, and the
    // menu of another program would count as well.
    return Report(VisibleTopLevel("#32768", ""), "menu");
}

bool ParseKey(const char* text, WPARAM& key)
{
    static constexpr struct {
        const char* name;
        WPARAM key;
    } Keys[] = {{"down", VK_DOWN},     {"up", VK_UP},         {"left", VK_LEFT},
                {"right", VK_RIGHT},   {"return", VK_RETURN}, {"escape", VK_ESCAPE},
                {"home", VK_HOME},     {"end", VK_END}};
    for (const auto& named : Keys)
        if (lstrcmpiA(named.name, text) == 0) {
            key = named.key;
            return true;
        }
    // The virtual key codes of letters and digits equal the ASCII codes of the capitals and
    // digits, so "q" becomes 0x51. The casts to unsigned char are needed because isalnum and
    // toupper are undefined for negative values.
    if (std::strlen(text) == 1 && std::isalnum(static_cast<unsigned char>(text[0]))) {
        key = static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(text[0])));
        return true;
    }
    return false;
}

// The menu's own tracking loop runs in Dozwell's thread and reads keys from
// that thread's queue, so posting them to the menu window is enough.
int CmdMenuKey(int count, char** keys)
{
    // All the keys are read before the first is posted, so a misspelt name in the list leaves the
    // menu as it was.
    std::vector<WPARAM> parsed;
    for (int i = 0; i < count; ++i) {
        WPARAM key = 0;
        if (!ParseKey(keys[i], key))
            return Usage();
        parsed.push_back(key);
    }
    if (parsed.empty())
        return Usage();
    HWND menu = VisibleTopLevel("#32768", "");
    if (!menu)
        return Report(menu, "menu");
    for (WPARAM key : parsed) {
        // The LPARAMs are those of a key pressed once: a repeat count of 1 for the press, and for
        // the release also bits 30 and 31, which say that the key was down and is now going up.
        // The scan code is left 0.
        PostMessageA(menu, WM_KEYDOWN, key, 1);
        PostMessageA(menu, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
    return Report(menu, "menu");
}

// The shell's tooltip answers WM_GETTEXT with the tip it shows.
int CmdTooltip()
{
    // Takes the first visible tooltip, whichever program owns it; hovering over the icon is up to
    // the caller.
    HWND tip = VisibleTopLevel("tooltips_class32", "");
    if (!tip)
        return Report(tip, "tooltip");
    std::printf("%s\n", TextOf(tip).c_str());
    return Ok;
}

int CmdDialog(const char* title)
{
    return Report(Dialog(title), "window");
}

int CmdClick(const char* title, const char* id)
{
    HWND control = Control(title, id);
    if (!control)
        return Report(control, "control");
    // Posted: a click on OK ends a modal loop that a sent message would
    // otherwise have to wait for.
    PostMessageA(control, BM_CLICK, 0, 0);
    return Report(control, "control");
}

int CmdChecked(const char* title, const char* id)
{
    HWND control = Control(title, id);
    if (!control)
        return Report(control, "control");
    DWORD_PTR state = 0;
    SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    // Only BST_CHECKED prints 1. A three-state box in its grey state prints 0, and so does a
    // control that gives no answer within 2 s.
    std::printf("%d\n", state == BST_CHECKED ? 1 : 0);
    return Ok;
}

int CmdGetText(const char* title, const char* id)
{
    HWND control = Control(title, id);
    if (!control)
        return Report(control, "control");
    std::printf("%s\n", TextOf(control).c_str());
    return Ok;
}

int CmdSetText(const char* title, const char* id, const char* text)
{
    HWND control = Control(title, id);
    if (!control)
        return Report(control, "control");
    // The system copies the text of WM_SETTEXT into the other process, so a pointer from this one
    // will do. The exit code tells that the control was found, not that it took the text.
    SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return Report(control, "control");
}

// The right and bottom edges lie just outside the area: "10 20 26 36" is 16 wide and 16 high.
void PrintRect(const RECT& rect)
{
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                static_cast<long>(rect.right), static_cast<long>(rect.bottom));
}

// For the X pointer: without a virtual desktop, Wine's screen coordinates are
// the X root window's.
int CmdRect(const char* title, const char* id)
{
    HWND control = Control(title, id);
    if (!control)
        return Report(control, "control");
    RECT rect = {};
    GetWindowRect(control, &rect);
    PrintRect(rect);
    return Ok;
}

// EnumChildWindows comes to every descendant, so controls nested in other controls are listed too.
// BM_GETCHECK goes to buttons alone, as the same message number may mean something else to another
// class; the rest print 0 for it.
BOOL CALLBACK ListControl(HWND control, LPARAM)
{
    DWORD_PTR state = 0;
    const std::string className = ClassOf(control);
    if (lstrcmpiA(className.c_str(), "Button") == 0)
        SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    std::printf("%d %s %d \"%s\"\n", GetDlgCtrlID(control), className.c_str(),
                state == BST_CHECKED ? 1 : 0, TextOf(control).c_str());
    return TRUE;
}

int CmdControls(const char* title)
{
    HWND dialog = Dialog(title);
    if (!dialog)
        return Report(dialog, "window");
    EnumChildWindows(dialog, ListControl, 0);
    return Ok;
}

struct Value {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

// Sorted by name, case ignored, so that the listing does not depend on the
// registry's enumeration order.
int CmdRegDump()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        std::printf("no key\n");
        return Missing;
    }
    std::vector<Value> values;
    // The index counts up until RegEnumValue fails, which is how it tells the end of the list.
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Both lengths go in as the buffer's capacity and come back as the size used, so they must
        // be set anew for each value. The name's length comes back without its terminating zero.
        DWORD nameLength = sizeof name;
        BYTE data[1024];
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength) !=
            ERROR_SUCCESS)
            break;
        values.push_back({std::string(name, nameLength), type,
                          std::vector<BYTE>(data, data + dataLength)});
    }
    RegCloseKey(key);
    std::sort(values.begin(), values.end(), [](const Value& a, const Value& b) {
        return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (const auto& value : values) {
        std::printf("%s %lu ", value.name.c_str(), static_cast<unsigned long>(value.type));
        // The dash keeps a field in place for a value without data, and CmdRegSet takes the same
        // mark back. A REG_SZ value named Mode holding "ab" with its zero prints as "Mode 1
        // 616200".
        if (value.data.empty())
            std::printf("-");
        for (BYTE byte : value.data)
            std::printf("%02x", byte);
        std::printf("\n");
    }
    return Ok;
}

// Reads two digits for each byte, in either case: "0a1F" gives the bytes 10 and 31. An empty text
// gives no bytes and counts as good. On failure the bytes read so far stay in the output, so
// callers must drop it.
bool ParseHex(const char* text, std::vector<BYTE>& out)
{
    const std::size_t length = std::strlen(text);
    if (length % 2 != 0)
        return false;
    for (std::size_t i = 0; i < length; i += 2) {
        char pair[3] = {text[i], text[i + 1], '\0'};
        char* end = nullptr;
        const unsigned long byte = std::strtoul(pair, &end, 16);
        // strtoul stops at the first character that is no hex digit, so for "1g" the end pointer
        // rests on the "g" and not on the terminating zero.
        if (*end != '\0')
            return false;
        out.push_back(static_cast<BYTE>(byte));
    }
    return true;
}

int CmdRegSet(const char* name, const char* typeText, const char* hexText)
{
    long type = 0;
    std::vector<BYTE> data;
    // The dash is tested before ParseHex, which would refuse it for its odd length, and it leaves
    // the data empty.
    if (!ParseNumber(typeText, type) || (std::strcmp(hexText, "-") != 0 && !ParseHex(hexText, data)))
        return Usage();
    HKEY key = nullptr;
    // Opens the key if it exists and creates it if not, so a value can be written straight after
    // regdelete.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::printf("cannot create key\n");
        return Missing;
    }
    // The bytes are stored as given, whatever the type: a string needs its own terminating zero in
    // the hex, as in 616200 for "ab".
    const LONG status = RegSetValueExA(key, name, 0, static_cast<DWORD>(type), data.data(),
                                       static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    std::printf(status == ERROR_SUCCESS ? "written\n" : "not written\n");
    return status == ERROR_SUCCESS ? Ok : Missing;
}

int CmdRegDelete()
{
    // RegDeleteKey takes the key's values with it, but works only on a key without subkeys.
    const LONG status = RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey);
    std::printf(status == ERROR_SUCCESS ? "deleted\n" : "no key\n");
    return status == ERROR_SUCCESS ? Ok : Missing;
}

int CmdSaver()
{
    BOOL active = FALSE;
    // Asks whether the screen saver is enabled, not whether one is running at the moment.
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    std::printf("%d\n", active ? 1 : 0);
    return Ok;
}

int CmdScreen()
{
    // The size of the primary screen.
    std::printf("%d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return Ok;
}

int CmdCursor(int count, char** args)
{
    // No arguments read the position and two set it. Other counts are misuse, which is checked
    // here since main passes any count on.
    if (count == 0) {
        POINT point = {};
        GetCursorPos(&point);
        std::printf("%ld %ld\n", static_cast<long>(point.x), static_cast<long>(point.y));
        return Ok;
    }
    long x = 0, y = 0;
    if (count != 2 || !ParseNumber(args[0], x) || !ParseNumber(args[1], y))
        return Usage();
    return SetCursorPos(static_cast<int>(x), static_cast<int>(y)) ? Ok : Missing;
}

// An icon of the driver's own tells whether the shell takes adds just now.
int CmdTrayProbe()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "WineDriverProbe";
    RegisterClassA(&windowClass);
    // Never shown; it exists because a tray icon has to belong to a window.
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return Report(window, "probe window");
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    // Without NIF_MESSAGE the icon sends no callbacks. Its id may be 1 like that of Dozwell's
    // icon, because the shell tells icons apart by window and id together.
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpynA(icon.szTip, "WineDriver probe", sizeof icon.szTip);
    const bool added = Shell_NotifyIconA(NIM_ADD, &icon) != FALSE;
    // Removed before the window goes: Wine's shell call blocks for seconds
    // when the window is already being destroyed.
    if (added)
        Shell_NotifyIconA(NIM_DELETE, &icon);
    DestroyWindow(window);
    std::printf(added ? "added\n" : "refused\n");
    return added ? Ok : Missing;
}

// The class of the real taskbar, which CmdStandIn also registers for a window of its own.
constexpr const char* TrayClass = "Shell_TrayWnd";

// With no tray manager on the display, Wine's explorer shows the icons in a
// window of its own: Wine 8 in one titled "Wine System Tray", Wine 10 in its
// taskbar window, of the taskbar's class. Each is shown only while it holds
// an icon. Its X window may stay mapped with its last picture once hidden,
// so only Win32 tells whether it shows.
BOOL CALLBACK MatchTray(HWND window, LPARAM param)
{
    RECT client = {};
    if (!IsWindowVisible(window) || !GetClientRect(window, &client) || IsRectEmpty(&client))
        return TRUE;
    if (ClassOf(window) != TrayClass && TextOf(window) != "Wine System Tray")
        return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

HWND ShownTray()
{
    // Stays null when no window matches, which callers take as "no tray shown". It looks once and
    // does not heed --wait.
    HWND tray = nullptr;
    EnumWindows(MatchTray, reinterpret_cast<LPARAM>(&tray));
    return tray;
}

bool IsTrayIconClass(const std::string& className)
{
    return className == "__wine_tray_icon" || className == "__winex11_tray_icon";
}

BOOL CALLBACK CollectTrayIcon(HWND window, LPARAM param)
{
    RECT rect = {};
    if (IsWindowVisible(window) && IsTrayIconClass(ClassOf(window)) && GetWindowRect(window, &rect) &&
        !IsRectEmpty(&rect))
        reinterpret_cast<std::vector<RECT>*>(param)->push_back(rect);
    return TRUE;
}

// The shown tray's icons on the screen, left to right.
std::vector<RECT> TrayIcons()
{
    // Stays empty both when no tray is shown and when the tray holds no visible icon. Each call
    // looks afresh, so callers can poll it.
    std::vector<RECT> icons;
    if (HWND tray = ShownTray())
        EnumChildWindows(tray, CollectTrayIcon, reinterpret_cast<LPARAM>(&icons));
    std::sort(icons.begin(), icons.end(), [](const RECT& a, const RECT& b) {
        // The top edge decides between icons with the same left edge, which makes the order
        // definite. CmdTrayMove counts on it when it takes the front one as the first icon.
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });
    return icons;
}

// Where the tray's picture is: its client area on the screen.
int CmdTrayArea()
{
    HWND tray = ShownTray();
    if (!tray) {
        std::printf("no tray shown\n");
        return Missing;
    }
    RECT client = {};
    GetClientRect(tray, &client);
    // A client rectangle starts at 0 0 in the window's own coordinates. The null target means the
    // screen, and the count of 2 converts the rectangle's two corners as points.
    MapWindowPoints(tray, nullptr, reinterpret_cast<POINT*>(&client), 2);
    PrintRect(client);
    return Ok;
}

int CmdTrayIcons()
{
    const std::vector<RECT> icons = TrayIcons();
    if (icons.empty()) {
        std::printf("no icon in a shown tray\n");
        return Missing;
    }
    for (const RECT& icon : icons)
        PrintRect(icon);
    return Ok;
}

// For bench/startup.sh, which times a start by the icon's coming: the time
// is taken here, on the clock the script reads, not when this process ends.
int CmdTrayTime()
{
    std::printf("waiting\n");
    // Output to a pipe is held in a buffer, so without the flush the reader would not see
    // "waiting" until the wait was over.
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    // The tray is looked at before the clock, so an icon that is already there is found even with
    // a budget of 0.
    while (TrayIcons().empty()) {
        if (GetTickCount() - start >= WaitMs) {
            std::printf("no icon\n");
            return Missing;
        }
        Sleep(1);
    }
    // Read as soon as the loop has seen the icon, before anything is printed.
    FILETIME now = {};
    GetSystemTimePreciseAsFileTime(&now);
    // From 100 ns since 1601 to microseconds since 1970.
    const unsigned long long micro =
        ((static_cast<unsigned long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime) - 116444736000000000ULL) / 10;
    // The fraction is padded to six digits, so that 2000045 microseconds print as 2.000045 and not
    // as 2.45.
    std::printf("%llu.%06llu\n", micro / 1000000, micro % 1000000);
    return Ok;
}

// For an icon that shows only while the pointer rests at a spot: the tray
// goes where its first icon lies under that spot.
int CmdTrayMove(const char* xText, const char* yText)
{
    long x = 0, y = 0;
    if (!ParseNumber(xText, x) || !ParseNumber(yText, y))
        return Usage();
    HWND tray = ShownTray();
    // TrayIcons looks the tray up again for itself, and the tray may hide between the two looks,
    // so both results are tested.
    const std::vector<RECT> icons = TrayIcons();
    if (!tray || icons.empty()) {
        std::printf("no icon in a shown tray\n");
        return Missing;
    }
    RECT window = {};
    // The outer rectangle and not the client area, since SetWindowPos places the outer corner.
    GetWindowRect(tray, &window);
    const RECT& icon = icons.front();
    // Shifts the window by the distance from the icon's centre to the spot. With the window's left
    // at 100, the icon from 110 to 126 and X at 300, the centre is 118 and the new left 282; the
    // icon then runs from 292 to 308, centred on 300.
    const long left = window.left + x - (icon.left + icon.right) / 2;
    const long top = window.top + y - (icon.top + icon.bottom) / 2;
    if (!SetWindowPos(tray, nullptr, static_cast<int>(left), static_cast<int>(top), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        std::printf("not moved\n");
        return Missing;
    }
    std::printf("moved\n");
    return Ok;
}

// Dozwell's own record: its window and icon id 1 name the icon to the shell.
bool DeleteAppIcon()
{
    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof icon;
    // The record carries Dozwell's window and not one of the driver's. AppWindow may wait for up
    // to the --wait budget; if it finds nothing, no call is made to the shell.
    icon.hWnd = AppWindow();
    icon.uID = 1;
    return icon.hWnd && Shell_NotifyIconA(NIM_DELETE, &icon) != FALSE;
}

// Posted, as a new shell does, so that no window can hold the driver up.
int CmdNotice()
{
    // RegisterWindowMessage gives every program in the session the same number for the same text,
    // so this is the number that Dozwell gets if it registers that name.
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    std::printf("broadcast\n");
    return Ok;
}

constexpr UINT_PTR StandInTimer = 1;
// Kept outside StandInProc because a window procedure is handed no data of the caller's.
// CmdStandIn sets both before it starts the timer; the name points into argv and so lasts as long
// as the process.
const char* StandInGoFile = nullptr;
bool StandInAnnounces = false;

// Wine's tray calls arrive as WM_COPYDATA with the call (NIM_ADD, ...) in
// dwData and the caller's window in wParam; FALSE is the shell's refusal.
LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::printf("refused %lu from %s\n", static_cast<unsigned long>(data->dwData),
                    ClassOf(reinterpret_cast<HWND>(wParam)).c_str());
        std::fflush(stdout);
        return FALSE;
    }
    // The timer polls every 100 ms for the file, of which only the existence counts. Until then
    // its ticks fall through to DefWindowProc.
    if (message == WM_TIMER && GetFileAttributesA(StandInGoFile) != INVALID_FILE_ATTRIBUTES) {
        KillTimer(window, StandInTimer);
        DestroyWindow(window);
        if (StandInAnnounces)
            PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
        std::printf("gone%s\n", StandInAnnounces ? ", TaskbarCreated broadcast" : "");
        std::fflush(stdout);
        // Ends the message loop in CmdStandIn, which runs on this same thread.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The thread's exit code carries the answer back: 1 for deleted, 0 for refused. DeleteAppIconNow
// reads it with GetExitCodeThread.
DWORD WINAPI DeleteAppIconThread(void*)
{
    return DeleteAppIcon() ? 1 : 0;
}

// Wine's tray answers a delete only about 2 s after it took the icon away,
// time enough for Dozwell's tick to add it again. So the delete runs on a
// thread of its own, and the icon counts as gone as soon as the tray shows
// one icon fewer; or else when the delete is answered.
bool DeleteAppIconNow()
{
    // The icons are merely counted, as the tray's windows don't tell here whose icon is whose.
    // With none showing there is nothing to see vanish, so it gives up at once.
    const std::size_t before = TrayIcons().size();
    if (before == 0)
        return false;
    HANDLE thread = CreateThread(nullptr, 0, DeleteAppIconThread, nullptr, 0, nullptr);
    if (!thread)
        return false;
    const DWORD start = GetTickCount();
    // Looks about every millisecond for at most 3 s. With 3 icons before, the loop ends as soon as
    // 2 are left.
    while (TrayIcons().size() >= before && GetTickCount() - start < 3000)
        Sleep(1);
    // A DWORD because GetExitCodeThread writes into it below. It is 1 if the count fell; otherwise
    // the thread gets up to 5 s more to answer, and if it does not, the value stays 0 and counts
    // as refused.
    DWORD deleted = TrayIcons().size() < before;
    if (!deleted && WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0)
        GetExitCodeThread(thread, &deleted);
    CloseHandle(thread);
    return deleted == 1;
}

int CmdTrayDelete()
{
    const bool deleted = DeleteAppIconNow();
    std::printf(deleted ? "deleted\n" : "refused\n");
    return deleted ? Ok : Missing;
}

// The stand-in waits behind the real shell's window for the delete to reach
// Wine's tray, then comes in front. The test sees a tick that still came in
// between.
bool DeleteBehindStandIn(HWND window)
{
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (FindWindowA(TrayClass, nullptr) == window || !DeleteAppIconNow()) {
        std::printf("Dozwell's icon not deleted from Wine's tray\n");
        return false;
    }
    return true;
}

// Shell_NotifyIcon goes to the first top-level window of the taskbar's
// class, so a topmost one comes before the real shell's.
int CmdStandIn(const char* goFile, bool announce, bool deleteFirst)
{
    // Both must be in place before SetTimer below, because StandInProc reads them on its first
    // tick.
    StandInGoFile = goFile;
    StandInAnnounces = announce;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = StandInProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = TrayClass;
    // A window class belongs to the process that registers it, so the real shell's class of the
    // same name is no hindrance.
    if (!RegisterClassA(&windowClass))
        return Report(nullptr, "class Shell_TrayWnd of its own");
    // Left hidden and without size: FindWindow finds it all the same, and the screen doesn't
    // change.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, TrayClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return Report(window, "stand-in window");
    if (deleteFirst && !DeleteBehindStandIn(window))
        return Missing;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (FindWindowA(TrayClass, nullptr) != window) {
        std::printf("not the first Shell_TrayWnd\n");
        return Missing;
    }
    SetTimer(window, StandInTimer, 100, nullptr);
    // Flushed before the loop starts, so a script can wait for this line. A tray call that arrives
    // in between is held until the loop fetches messages.
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    // GetMessage returns 0 for WM_QUIT and -1 on an error, and both end the loop. WM_COPYDATA is a
    // sent message, so it reaches StandInProc from within GetMessage and not through
    // DispatchMessage.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return Ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Screen coordinates as the X pointer and the screenshots have them:
    // Wine 10 scales those of a program that does not say it is DPI aware.
    SetProcessDPIAware();
    int next = 1;
    // The option is taken only ahead of the command and with a value after it. A lone "--wait" is
    // then read as a command, matches none and ends in Usage.
    if (next + 1 < argc && std::strcmp(argv[next], "--wait") == 0) {
        long ms = 0;
        if (!ParseNumber(argv[next + 1], ms) || ms < 0)
            return Usage();
        WaitMs = static_cast<DWORD>(ms);
        next += 2;
    }
    if (next >= argc)
        return Usage();
    const std::string command = argv[next];
    char** args = argv + next + 1;
    const int count = argc - next - 1;
    int result = Misuse;

    // Name and argument count are tested together, so a known command with the wrong number of
    // arguments falls through to Usage at the end. "menukey" and "cursor" go through with any
    // count and check it themselves.
    if (command == "find" && count == 0)
        result = CmdFind();
    else if (command == "close" && count == 0)
        result = CmdClose(false);
    else if (command == "close" && count == 1 && std::strcmp(args[0], "send") == 0)
        result = CmdClose(true);
    else if (command == "quit" && count == 1)
        result = CmdQuit(args[0]);
    else if (command == "endsession" && count == 1)
        result = CmdEndSession(args[0], false);
    else if (command == "endsession" && count == 2 && std::strcmp(args[1], "kill") == 0)
        result = CmdEndSession(args[0], true);
    else if (command == "tray" && count == 1)
        result = CmdTray(args[0]);
    else if (command == "command" && count == 1)
        result = CmdCommand(args[0]);
    else if (command == "windows" && count == 0)
        result = CmdWindows();
    else if (command == "menu" && count == 0)
        result = CmdMenu();
    else if (command == "menukey")
        result = CmdMenuKey(count, args);
    else if (command == "tooltip" && count == 0)
        result = CmdTooltip();
    else if (command == "dialog" && count == 1)
        result = CmdDialog(args[0]);
    else if (command == "click" && count == 2)
        result = CmdClick(args[0], args[1]);
    else if (command == "checked" && count == 2)
        result = CmdChecked(args[0], args[1]);
    else if (command == "gettext" && count == 2)
        result = CmdGetText(args[0], args[1]);
    else if (command == "settext" && count == 3)
        result = CmdSetText(args[0], args[1], args[2]);
    else if (command == "rect" && count == 2)
        result = CmdRect(args[0], args[1]);
    else if (command == "controls" && count == 1)
        result = CmdControls(args[0]);
    else if (command == "regdump" && count == 0)
        result = CmdRegDump();
    else if (command == "regset" && count == 3)
        result = CmdRegSet(args[0], args[1], args[2]);
    else if (command == "regdelete" && count == 0)
        result = CmdRegDelete();
    else if (command == "saver" && count == 0)
        result = CmdSaver();
    else if (command == "screen" && count == 0)
        result = CmdScreen();
    else if (command == "cursor")
        result = CmdCursor(count, args);
    else if (command == "trayarea" && count == 0)
        result = CmdTrayArea();
    else if (command == "trayicons" && count == 0)
        result = CmdTrayIcons();
    else if (command == "traytime" && count == 0)
        result = CmdTrayTime();
    else if (command == "traymove" && count == 2)
        result = CmdTrayMove(args[0], args[1]);
    else if (command == "trayprobe" && count == 0)
        result = CmdTrayProbe();
    else if (command == "traydelete" && count == 0)
        result = CmdTrayDelete();
    else if (command == "notice" && count == 0)
        result = CmdNotice();
    else if (command == "standin" && count >= 1 && count <= 3) {
        // The first argument is the file whatever it is called; the words after it may come in
        // either order, and an unknown one is misuse.
        bool announce = false, deleteFirst = false;
        for (int i = 1; i < count; ++i) {
            if (std::strcmp(args[i], "announce") == 0)
                announce = true;
            else if (std::strcmp(args[i], "delete") == 0)
                deleteFirst = true;
            else
                return Usage();
        }
        result = CmdStandIn(args[0], announce, deleteFirst);
    }
    else
        return Usage();
    std::fflush(stdout);
    return result;
}
