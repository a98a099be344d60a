/*
 * Answers questions about the machine and the session, and starts processes for the checks. The
 * functions share no state and can be called in any order; what two of them need is passed in as a
 * Context. Reasons come back as text, with an empty string when nothing is in the way, so that
 * callers can test or append them directly. RunCaptured waits for a command and returns its
 * output, while StartSelf returns at once with a process handle.
 */
#include "Platform.h"

#include <cstdarg>
#include <cstdio>

std::string Format(const char* format, ...) {
    // vsnprintf cuts the text to the buffer, so a result holds at most 2047 characters.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string WineVersion() {
    typedef const char*(CDECL * VersionFunction)();
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this name and that of Windows does not, so a null pointer means
    // Windows.
    const FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    if (found == nullptr) return {};
    const auto version = reinterpret_cast<VersionFunction>(reinterpret_cast<void (*)()>(found));
    return std::string("Wine ") + version();
}

std::string UnderWine(const Context& context) { return context.wine.empty() ? "" : "; under " + context.wine; }

std::string NoDesktopReason() {
    USEROBJECTFLAGS flags = {};
    DWORD needed = 0;
    // A failed query proves nothing and falls through to the desktop test.
    if (GetUserObjectInformationA(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &needed) &&
        (flags.dwFlags & WSF_VISIBLE) == 0)
        return "this session's window station is not interactive (no WSF_VISIBLE): a service, or no user logged on";
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (input == nullptr)
        return Format("no input desktop to open (OpenInputDesktop: error %lu): the session is locked or disconnected",
                      GetLastError());
    CloseDesktop(input);
    if (GetSystemMetrics(SM_CXSCREEN) <= 0) return "the desktop has no screen (SM_CXSCREEN is 0)";
    return {};
}

bool IsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const BOOL read = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    CloseHandle(token);
    // A token that cannot be read counts as not elevated, as does an administrator's filtered
    // token under UAC.
    return read && elevation.TokenIsElevated != 0;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string SystemFile(const char* file) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + file;
}

std::string NativeSystemFile(const char* file) {
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    // Sysnative exists only for 32-bit processes on 64-bit Windows; anywhere else the plain system
    // folder is the right one.
    if (!wow64) return SystemFile(file);
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\Sysnative\\" + file;
}

std::optional<std::string> RunCaptured(const std::string& command, DWORD ms, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return std::nullopt;
    // Both ends were created inheritable; the child needs the write end alone.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION started = {};
    // CreateProcess takes a writable command line, hence the copy.
    std::string line = command;
    const BOOL ran = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                    &startup, &started);
    CloseHandle(writeEnd);
    if (!ran) {
        CloseHandle(readEnd);
        return std::nullopt;
    }
    CloseHandle(started.hThread);
    std::string output;
    const DWORD start = GetTickCount();
    bool ended = false;
    // Read while it runs: a full pipe would stop it.
    for (;;) {
        DWORD available = 0;
        if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr)) output.append(buffer, got);
            continue;
        }
        // The pass that sees the end goes round once more, because the child may have written
        // between the empty peek and its end.
        if (ended) break;
        ended = WaitForSingleObject(started.hProcess, 20) == WAIT_OBJECT_0;
        // Unsigned subtraction stays right when the tick count wraps to 0: 0x00000010 - 0xFFFFFFF0
        // is 32 ms.
        if (!ended && GetTickCount() - start >= ms) break;
    }
    CloseHandle(readEnd);
    if (!ended) {
        TerminateProcess(started.hProcess, 1);
        CloseHandle(started.hProcess);
        return std::nullopt;
    }
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hProcess);
    return output;
}

HANDLE StartSelf(const Context& context, const char* args) {
    // ARGS goes onto the command line as it is, so an argument with spaces must come already
    // quoted.
    std::string line = "\"" + context.self + "\" " + args;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(context.self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return nullptr;
    CloseHandle(started.hThread);
    return started.hProcess;
}
