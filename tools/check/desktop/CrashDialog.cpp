#include "desktop/CrashDialog.h"

#include "judges/Crash.h"
#include "win32/Platform.h"
#include "win32/VersionBlock.h"

#include <optional>
#include <vector>

namespace {

std::string TextOf(HWND window) {
    char text[1024] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        nullptr);
    return text;
}

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(TextOf(child));
    return TRUE;
}

std::string ImageName(DWORD process) {
    HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (opened == nullptr) return {};
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const BOOL read = QueryFullProcessImageNameA(opened, 0, path, &size);
    CloseHandle(opened);
    if (!read) return {};
    const std::string full(path, size);
    const std::size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

struct Search {
    std::string exe;
    std::string fileName;
    std::optional<std::string> description{};  // read once a reporter's window is seen
    HWND found = nullptr;
    std::string words;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window)) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const std::string image = ImageName(process);
    if (!check::IsCrashReporter(image)) return TRUE;
    std::vector<std::string> texts = {TextOf(window)};
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
    if (!search->description) search->description = VersionString(search->exe, "FileDescription").value_or("");
    if (!check::NamesProgram(texts, search->fileName, *search->description)) return TRUE;
    search->found = window;
    search->words = "\"" + texts.front() + "\", of " + image;
    return FALSE;
}

}  // namespace

std::string CrashDialogFor(const std::string& exe, HWND& dialog) {
    const std::size_t slash = exe.find_last_of("\\/");
    Search search{.exe = exe, .fileName = slash == std::string::npos ? exe : exe.substr(slash + 1), .words = {}};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    dialog = search.found;
    return search.words;
}
