// A function of user32.dll that an older Windows may lack, looked up at run
// time so that the program starts there all the same; null when it is missing.
#pragma once

#include "platform/Win32.h"

template <typename Function>
Function User32Function(const char* name) {
    // The program imports from user32.dll, so the module is there.
    const FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}
