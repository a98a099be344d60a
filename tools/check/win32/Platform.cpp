#include "win32/Platform.h"

#include <cstdarg>
#include <cstdio>

std::string Format(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string ErrorText(DWORD code) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return Format("error %lu", code) + (message.empty() ? "" : " (" + message + ")");
}

std::string WineVersion() {
    typedef const char*(CDECL * VersionFunction)();
    const auto version = RunTimeFunction<VersionFunction>("ntdll.dll", "wine_get_version");
    return version != nullptr ? std::string("Wine ") + version() : std::string();
}

std::string NoDesktopReason() {
    USEROBJECTFLAGS flags = {};
    DWORD needed = 0;
    if (GetUserObjectInformationA(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, &needed) &&
        (flags.dwFlags & WSF_VISIBLE) == 0)
        return "this session's window station is not interactive (no WSF_VISIBLE): a service, or no user logged on";
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (input == nullptr)
        return "there is no input desktop to open (OpenInputDesktop: " + ErrorText(GetLastError()) +
               "): the session is locked or disconnected";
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
    if (!wow64) return SystemFile(file);
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\Sysnative\\" + file;
}

namespace {

std::string Utf8Of(const wchar_t* wide, int length) {
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? size : 0, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace

std::wstring Wide(const std::string& text, UINT from) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(from, 0, text.data(), length, wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& text) { return Utf8Of(text.data(), static_cast<int>(text.size())); }

std::string Utf8(const std::string& text, UINT from) { return Utf8(Wide(text, from)); }

std::string NativeImage(HANDLE process) {
    // Vista's: looked up, so that the checker still starts on older Windows.
    typedef BOOL(WINAPI * QueryFunction)(HANDLE, DWORD, LPWSTR, PDWORD);
    const auto query = RunTimeFunction<QueryFunction>("kernel32.dll", "QueryFullProcessImageNameW");
    if (query == nullptr) return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!query(process, PROCESS_NAME_NATIVE, path.data(), &size)) return {};
    return Utf8Of(path.data(), static_cast<int>(size));
}

HWND MakeHiddenWindow(const char* className, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    // A second window of the class finds it registered already.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

namespace {

struct WindowSearch {
    DWORD process;
    const char* className;
    const char* title;
    Shown shown;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || (search->shown == Shown::Only && !IsWindowVisible(window))) return TRUE;
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->className) != 0) return TRUE;
    if (search->title != nullptr) {
        char title[256] = {};
        GetWindowTextA(window, title, sizeof title);
        if (lstrcmpA(title, search->title) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

HWND FindWindowOf(DWORD process, const char* className, const char* title, Shown shown) {
    WindowSearch search{process, className, title, shown, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ControlText(HWND control) {
    char text[1024] = {};
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return text;
}
