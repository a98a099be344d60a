// The hidden main window's private messages and its timer, all in one list.
#pragma once

#include "platform/Win32.h"

// The shell reports mouse events over the tray icon with this.
constexpr UINT TrayCallbackMessage = WM_USER;
// Posted after the tray menu closes; nobody handles it.
constexpr UINT MenuDismissMessage = WM_USER + 1;
// Posted after every request to start the screen saver, which Windows may not
// have carried out (none chosen, say): looked at outside the caller's message.
constexpr UINT SaverRequestedMessage = WM_USER + 2;

constexpr UINT_PTR WatchTimer = 1;
constexpr UINT WatchPeriod = 1000;
