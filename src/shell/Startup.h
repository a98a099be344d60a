// Start-up, the hidden main window and the message loop.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// Posted after the tray menu closes; nobody handles it.
constexpr UINT MenuDismissMessage = WM_USER + 1;
constexpr UINT_PTR WatchTimer = 1;
constexpr UINT WatchPeriod = 1000;
// How long a late taskbar is waited for at start before Dozwell gives up.
constexpr DWORD TaskbarWait = 2 * 60 * 1000;

extern HINSTANCE AppInstance;    // every icon and dialog is loaded from here
extern HMENU TrayPopup;          // sub-menu 0 of the window's menu
extern std::int32_t IconHidden;  // 1: the icon shows only during a corner visit ("-noshow")
// The program is on its way out: no taskbar came, or the session ends.
// Nothing is shown or taken again then, should the shell come back meanwhile.
extern bool Leaving;
// The taskbar has not taken the permanent icon since the start; every tick
// and every taskbar's notice asks again.
extern bool IconOwed;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCreate(HWND window);
LRESULT OnDestroy(HWND window);
LRESULT OnTimer(HWND window);
LRESULT OnEndSession(HWND window, WPARAM ending, LPARAM how);
LRESULT OnTaskbarCreated();
bool HasNoShowSwitch(const char* commandLine);
// What WinMain gets as its command line: the whole line less the program's
// name and the blanks behind it.
char* CommandTail(char* commandLine);
