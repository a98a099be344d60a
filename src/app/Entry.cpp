// Where Dozwell.exe starts. It carries no C runtime: nothing runs before
// WinMain, and after it nothing but the end of the process.
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "platform/Win32.h"

extern "C" [[noreturn]] void ProcessEntry() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, CommandTail(GetCommandLineA()), SW_SHOWDEFAULT);
    ExitProcess(static_cast<UINT>(code));
}
