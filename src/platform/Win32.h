// The one way into Win32 for the program's code.
//
// On Windows this is the system's own headers. Everywhere else it is our
// declaration of the subset the program uses, implemented by the simulated
// desktop in sim/.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#else
#include "NativeWin32.h"
#endif
