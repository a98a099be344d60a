// Start-up, the hidden main window and its message loop.
#pragma once

#include "platform/Win32.h"
#include "shared/WindowMessages.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnCreate(HWND window);
LRESULT OnDestroy(HWND window);
LRESULT OnTimer(HWND window);
LRESULT OnEndSession(HWND window, WPARAM ending, LPARAM how);
LRESULT OnTaskbarCreated();
