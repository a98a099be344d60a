// Start-up, the hidden main window and its message loop.
#pragma once

#include "platform/Win32.h"
#include "shared/WindowMessages.h"

// How long a taskbar late at start is waited for before Dozwell gives up.
constexpr DWORD TaskbarWait = 2 * 60 * 1000;

// On its way out (no taskbar came, or the session ends): nothing more is shown or taken.
extern bool Leaving;
// No taskbar has taken the permanent icon since the start.
extern bool IconOwed;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCreate(HWND window);
LRESULT OnDestroy(HWND window);
LRESULT OnTimer(HWND window);
LRESULT OnEndSession(HWND window, WPARAM ending, LPARAM how);
LRESULT OnTaskbarCreated();
