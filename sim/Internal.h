// Shared between the parts of the simulated desktop; tests use SimDesktop.h.
#pragma once

#include "SimDesktop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sim::Internal {

// ---- Call log ---------------------------------------------------------------------

void Log(const std::string& line);
// Writes a call down, building its line only while the log is on: with the
// log off, answering a call allocates nothing.
#define SIM_LOG(line)                                               \
    do {                                                            \
        if (::Sim::Internal::Logging()) ::Sim::Internal::Log(line); \
    } while (0)
bool Logging();
std::string Hex(std::uintptr_t value);
std::string Quoted(LPCSTR text);                // "text", or NULL
std::string InstanceLabel(HINSTANCE instance);  // "instance" for the program's module
std::string ResourceLabel(LPCSTR name);         // a number for MAKEINTRESOURCE, else quoted

// ---- Screen saver ----------------------------------------------------------------------

void StartScreenSaver();

// ---- Resources: the compiled resource file, loaded once --------------------------------

enum ResourceType { ResIcon = 3, ResMenu = 4, ResDialog = 5, ResGroupIcon = 14, ResVersion = 16 };
// The bytes of a resource of the program's module, or null when there is none.
const std::vector<std::uint8_t>* FindResource(HINSTANCE instance, int type, LPCSTR name);

// ---- Windows ------------------------------------------------------------------------

struct SimWindow {
    HWND handle = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;     // controls: their dialog
    RECT rect = {0, 0, 0, 0};  // pixels: dialogs on the screen, controls in their dialog
    HWND owner = nullptr;      // dialogs: the window that opened them
    int id = 0;
    WNDPROC windowProc = nullptr;  // top-level windows of a registered class
    DLGPROC dialogProc = nullptr;  // dialogs
    HMENU menu = nullptr;
    bool alive = true;
    bool visible = false;
    // Dialogs
    int dialogTemplate = 0;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    // Buttons
    UINT checkState = BST_UNCHECKED;
    // Up-down controls
    HWND buddy = nullptr;
    int lower = 0;
    int upper = 0;
    int position = 0;
};

SimWindow* FindWindow(HWND window);             // null for a handle the desktop never gave out
std::vector<HWND> TopLevelWindows();            // alive, without a parent
HWND AddWindow(SimWindow window);               // gives it a handle
std::vector<SimWindow*> Children(HWND parent);  // in creation order
void Destroy(HWND window);                      // children first, then WM_DESTROY... as Windows does

// Calls a window's procedure (window procedure or dialog procedure).
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A call that keeps its caller waiting: the clock moves on meanwhile.
void PassTime(DWORD wait);

// Takes the next message for the thread, advancing the virtual clock when
// nothing is waiting. Returns false, with WM_QUIT in msg, when the program
// quits or is stopped; a nested loop that sees it must post the quit again.
bool NextMessage(MSG& msg);

// Dialogs answer their messages through the dialog manager.
LRESULT DialogMessage(SimWindow& dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the desktop itself posts (user input, the dialog manager, a chosen
// menu item) is not a call of the program, so it leaves no line in the log.
void PostQuietly(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted by another, less privileged process: an elevated program's window
// gets it only if it lets that message through.
void PostFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same message sent: handled at once, inside whatever the program waits in.
void SendFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A nested loop that took the quit message leaves it again for the loop outside.
void RepostQuit(const MSG& quit);
// A menu's, a dialog's or a message box's loop begins, and ends.
void EnterLoop(ModalLoop loop);
void LeaveLoop();

// A control of a dialog, answering its messages as its class does.
HWND AddControl(HWND dialog, const std::string& className, const std::string& text, DWORD style, int id, RECT rect);
bool IsClass(const SimWindow& window, const std::string& className);

// ---- Menus and common controls -----------------------------------------------------------

HMENU LoadMenuResource(HINSTANCE instance, LPCSTR name);  // null when there is none
void CancelMenu();  // another window became active: the open menu closes without a choice
bool CommonControlsReady();

// ---- Reset of each part ---------------------------------------------------------------

void ResetScreen();
void ResetShell();
void ResetRegistry();
void ResetWindows();
void ResetMenus();
void ResetDialogs();
void ResetControls();  // part of ResetDialogs

}  // namespace Sim::Internal
