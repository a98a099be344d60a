// Facts about the system the checker runs on, measured where they are needed.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct Context {
    std::string exe;   // Dozwell.exe's full path
    std::string self;  // dozwell-check.exe's own
    std::string wine;  // "Wine 8.0" under Wine, else empty
    bool restartShell = false;
    std::string noDesktop;  // why there is no desktop to check on
};

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Wine's version from ntdll's wine_get_version export; empty on Windows.
std::string WineVersion();
// What a SKIP adds under Wine: "; under Wine 8.0", or nothing.
std::string UnderWine(const Context& context);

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

// Runs COMMAND without a window, with its output; nullopt when it could not
// start or ran past MS.
std::optional<std::string> RunCaptured(const std::string& command, DWORD ms, DWORD& exitCode);

// Starts this checker again with ARGS; the caller closes the handle.
HANDLE StartSelf(const Context& context, const char* args);
