// The Win32 subset Dozwell uses, declared for builds without Windows.
//
// Written from what the program relies on: the names, values and argument
// orders it calls with. Every function here is implemented by the simulated
// desktop (sim/).
#pragma once

#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// ---- Basic types ------------------------------------------------------------

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed at 32 bits, as on Windows; a plain unsigned long would be 64 bits on many other systems.
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef char CHAR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
// Both message parameters are as wide as a pointer, so either can carry one; WPARAM is unsigned
// and LPARAM signed.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD REGSAM;
typedef LONG LSTATUS;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD EXECUTION_STATE;
// Says nothing of the real parameters: a looked-up address must be cast to its true signature
// before it is called, as RunTimeFunction does.
typedef INT_PTR(WINAPI* FARPROC)();

#define TRUE 1
#define FALSE 0

// Each handle kind points to its own struct, which is only declared, so passing an HMENU where an
// HWND is expected does not compile.
#define DECLARE_DOZWELL_HANDLE(name) \
    struct name##__;                 \
    typedef name##__* name
DECLARE_DOZWELL_HANDLE(HWND);
DECLARE_DOZWELL_HANDLE(HINSTANCE);
DECLARE_DOZWELL_HANDLE(HICON);
DECLARE_DOZWELL_HANDLE(HMENU);
DECLARE_DOZWELL_HANDLE(HBRUSH);
DECLARE_DOZWELL_HANDLE(HKEY);
DECLARE_DOZWELL_HANDLE(DPI_AWARENESS_CONTEXT);
#undef DECLARE_DOZWELL_HANDLE
// The same type as HINSTANCE, so ProcessEntry can hand the result of GetModuleHandleA straight to
// WinMain.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;
typedef HKEY* PHKEY;

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// INT_PTR and LRESULT are both intptr_t here, so this is the same type as WNDPROC and the compiler
// cannot catch a swap. The results differ in meaning: a dialog procedure returns FALSE for what it
// leaves to the default handling.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The tray record in its first form, the only one Dozwell uses.
struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    // Together with hWnd this identifies the icon, so a change or removal must pass the same pair
    // as the add.
    UINT uID;
    // The NIF_ bits name which of the message, icon and tip fields count; a field without its bit
    // is ignored.
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    // Room for 63 characters and the closing zero; "Dozwell Inactive" takes 17 of the 64 bytes.
    CHAR szTip[64];
};
typedef NOTIFYICONDATAA* PNOTIFYICONDATAA;

#define LOWORD(l) ((WORD)(((ULONG_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((ULONG_PTR)(l)) >> 16) & 0xffff))
// The high half is widened to DWORD before the shift, so a half of 0x8000 or more does not
// overflow a signed int. MAKELONG(1, 2) gives 0x00020001.
#define MAKELONG(lo, hi) ((LONG)(((WORD)((ULONG_PTR)(lo)&0xffff)) | ((DWORD)((WORD)((ULONG_PTR)(hi)&0xffff))) << 16))
// Going through DWORD stops sign extension where WPARAM has 64 bits: halves 0 and 0x8000 give
// 0x80000000, not 0xFFFFFFFF80000000.
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
// Carries a 16-bit resource number in a pointer's place; the result must not be read as a string.
// IS_INTRESOURCE tells the two apart by the bits above the low 16, which are zero for a number and
// also for null.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// ---- Messages ---------------------------------------------------------------

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Ends the message loop by making GetMessageA return 0, so no window procedure gets it from
// DispatchMessageA.
#define WM_QUIT 0x0012
#define WM_ENDSESSION 0x0016
#define WM_KEYDOWN 0x0100
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// Arrives before the menu is shown, which lets OnInitMenu set the check mark in time.
#define WM_INITMENU 0x0116
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_USER 0x0400

// In WM_SYSCOMMAND the system uses the low four bits of wParam itself, so mask with 0xFFF0 before
// comparing with an SC_ value.
#define SC_CLOSE 0xF060
#define SC_SCREENSAVE 0xF140

#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B

// ---- Windows, classes, metrics ------------------------------------------------

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
// Includes the WS_BORDER bit, so a test for a caption must compare both bits, not just look for a
// nonzero result.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L

#define DS_3DLOOK 0x0004L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L

#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_GROUPBOX 0x0007L
#define BS_AUTORADIOBUTTON 0x0009L
// The button kinds are numbers in the low four bits, not flags: BS_AUTORADIOBUTTON (9) contains
// the bit of BS_DEFPUSHBUTTON (1). Mask first, then compare for equality.
#define BS_TYPEMASK 0x000FL
#define SS_LEFT 0x0000L
#define SS_ICON 0x0003L
#define ES_LEFT 0x0000L

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001

#define IDOK 1
// Esc and the close box reach a dialog procedure as this command, and Enter usually as IDOK, so
// handling the two covers the keyboard too.
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWDEFAULT 10

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define SPI_GETSCREENSAVEACTIVE 0x0010
#define SPI_SETSCREENSAVEACTIVE 0x0011

#define MB_OK 0x00000000L
#define MB_YESNO 0x00000004L
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL

#define ENDSESSION_CLOSEAPP 0x00000001
// The ENDSESSION_ values are bits in the lParam of WM_ENDSESSION and may come together; test them
// with &, not ==.
#define ENDSESSION_LOGOFF 0x80000000

// ChangeWindowMessageFilterEx lets a message through to a window, ChangeWindowMessageFilter to the process.
#define MSGFLT_ALLOW 1
#define MSGFLT_ADD 1

// Counts the closing zero, so a path in such a buffer has at most 259 characters.
#define MAX_PATH 260
#define ES_DISPLAY_REQUIRED ((EXECUTION_STATE)0x00000002)
// Makes the request last until the next call that carries this flag; passed alone, it withdraws
// what was requested before.
#define ES_CONTINUOUS ((EXECUTION_STATE)0x80000000)

#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ((DPI_AWARENESS_CONTEXT)(INT_PTR)-4)

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define WHITE_BRUSH 0

// ---- Menus --------------------------------------------------------------------

#define MF_BYCOMMAND 0x00000000L
// Zero, so it cannot be tested for: an item is unchecked when the MF_CHECKED bit is absent.
#define MF_UNCHECKED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_CHECKED 0x00000008L
#define MF_POPUP 0x00000010L
#define MF_END 0x00000080L
#define MF_SEPARATOR 0x00000800L
#define TPM_LEFTBUTTON 0x0000L

// ---- Shell --------------------------------------------------------------------

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// ---- Common controls ----------------------------------------------------------

#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004

// ---- Registry -----------------------------------------------------------------

#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006

#define ERROR_SUCCESS 0L
// The registry calls return this for a missing key and a missing value alike; KeyNamesScreenSaver
// relies on both.
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
// The value did not fit the buffer. It exists all the same, so KeyNamesScreenSaver counts it as a
// chosen screen saver.
#define ERROR_MORE_DATA 234L

// ---- Functions ------------------------------------------------------------------

// USER32: metrics, cursor, system parameters
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI GetCursorPos(POINT* point);
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// USER32: classes, windows, messages, timers
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI SetForegroundWindow(HWND window);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Has three outcomes despite BOOL: positive for a message, 0 for WM_QUIT and -1 for an error, so a
// bare truth test takes an error for a message.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
// Only queues the message and returns at once, whereas SendMessageA returns after the window
// procedure has handled it.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
// The number is the same for every program that registers the same name, but is known only at run
// time, so it cannot be a case label.
UINT WINAPI RegisterWindowMessageA(LPCSTR name);
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// USER32: menus
HMENU WINAPI GetMenu(HWND window);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
// Runs its own message loop until the menu closes, so the owner's procedure can be entered again
// meanwhile. With flags 0 the choice reaches the owner as WM_COMMAND, not as the result.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// USER32: dialogs
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam);
// Only marks the dialog as ended; the window goes once the dialog's own loop resumes, and code
// after the call still runs.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
HWND WINAPI GetDlgItem(HWND dialog, int id);
BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
// Clears every button from firstId to lastId except checkId, so a group's ids must be consecutive.
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);
// Returns 0 for a typed 0 and for text that is no number; only translated tells them apart.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);

// GDI32, KERNEL32
HGDIOBJ WINAPI GetStockObject(int object);
LPSTR WINAPI GetCommandLineA(void);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE flags);
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procedureName);
// On success the length leaves out the closing zero; if the buffer is too small, the result is the
// size needed, zero included.
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);
// Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the elapsed time: from
// 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
DWORD WINAPI GetTickCount(void);

// SHELL32
BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
HINSTANCE WINAPI ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               int showCommand);

// COMCTL32
void WINAPI InitCommonControls(void);
// The upper limit comes before the lower: OnSettingsInit passes 100, then 1, then the starting
// position.
HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int width, int height, HWND parent, int id,
                                HINSTANCE instance, HWND buddy, int upper, int lower, int position);

// ADVAPI32
LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                               LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// On entry size holds the buffer's bytes and on return the value's bytes, so it must be set again
// before each call.
LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS WINAPI RegCloseKey(HKEY key);
