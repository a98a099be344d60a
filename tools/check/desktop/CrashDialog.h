// The dialog in which Windows Error Reporting (or, under Wine, its
// debugger) says that a program crashed; the program's process lives on
// behind it until it is closed.
#pragma once

#include <windows.h>

#include <string>

// The crash dialog shown for the program at EXE: its title and whose it
// is, in words, and the window in DIALOG; empty when there is none.
std::string CrashDialogFor(const std::string& exe, HWND& dialog);
