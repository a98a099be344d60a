// A function that an older Windows may lack, looked up at run time in a
// module the process has loaded, so that a program that can do without it
// starts there all the same; null when it is missing.
#pragma once

#include "platform/Win32.h"

template <typename Function>
Function RunTimeFunction(const char* module, const char* name) {
    const HMODULE loaded = GetModuleHandleA(module);
    const FARPROC found = loaded != nullptr ? GetProcAddress(loaded, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}
