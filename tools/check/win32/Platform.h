// Facts about the system the checker runs on, measured where they are needed,
// and the small Win32 helpers every check uses.
#pragma once

#include "platform/RunTimeFunction.h"

#include <windows.h>

#include <optional>
#include <string>

struct Context {
    std::string exe;   // Dozwell.exe's full path
    std::string self;  // dozwell-check.exe's own
    std::string wine;  // "Wine 8.0" under Wine, else empty
    bool restartShell = false;
    unsigned soakSeconds = 0;  // 0: no soak asked for
    unsigned holdSeconds = 30;
};

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "error 4551 (An Application Control policy has blocked this file.)".
std::string ErrorText(DWORD code);

// Wine's version from ntdll's wine_get_version export; empty on Windows.
std::string WineVersion();

// Why this session offers no desktop to check on (a window station that is
// not interactive, no input desktop); empty when it does.
std::string NoDesktopReason();

bool IsElevated();
bool FileExists(const std::string& path);

// GetSystemDirectory's folder joined with FILE: the path as the registry names it.
std::string SystemFile(const char* file);
// The same file as this 32-bit process must open it: through Sysnative on
// 64-bit Windows, where System32 would be redirected to SysWOW64.
std::string NativeSystemFile(const char* file);

// Text in code page FROM (CP_OEMCP, CP_ACP) as UTF-8, and the wide forms.
std::string Utf8(const std::string& text, UINT from);
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& text, UINT from);
// A process's image as the kernel names it (\Device\HarddiskVolume3\...),
// in UTF-8; empty when it cannot be read.
std::string NativeImage(HANDLE process);

// A window of this process that is never shown, of a class registered for
// it with PROCEDURE.
HWND MakeHiddenWindow(const char* className, WNDPROC procedure = DefWindowProcA);

enum class Shown { Only, OrHidden };
// The top-level window of that process with that class and, unless null,
// that title.
HWND FindWindowOf(DWORD process, const char* className, const char* title, Shown shown);
// A window's or a control's text, read across processes.
std::string ControlText(HWND control);
