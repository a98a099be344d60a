// Where Dozwell.exe starts. It carries no C runtime: nothing runs before
// WinMain, and after it nothing but the end of the process.
#include "platform/Win32.h"
#include "shell/CommandLine.h"
#include "shell/MainWindow.h"

extern "C" [[noreturn]] void ProcessEntry() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, CommandTail(GetCommandLineA()), SW_SHOWDEFAULT);
    ExitProcess(static_cast<UINT>(code));
}
