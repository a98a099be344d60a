/*
 * Goes through the top-level windows until one belongs to a crash reporter and names the program
 * in its title or its child controls' text. CrashDialogFor fills a Search; MatchDialog tests each
 * window against it and leaves the match and its words there.
 */
#include "desktop/CrashDialog.h"

#include "judges/Crash.h"
#include "win32/Platform.h"
#include "win32/VersionBlock.h"

#include <optional>
#include <vector>

namespace {

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(ControlText(child));
    return TRUE;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ImageName(DWORD process) {
    HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (opened == nullptr) return {};
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    // SIZE goes in as the buffer's length and comes back as the path's, without the closing null.
    const BOOL read = QueryFullProcessImageNameA(opened, 0, path, &size);
    CloseHandle(opened);
    if (!read) return {};
    return FileName(std::string(path, size));
}

// Carried through EnumWindows by pointer; the window stays null and WORDS empty unless a window
// matches.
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
    std::vector<std::string> texts = {ControlText(window)};
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
    // A missing description is kept as "", so the program's version block is read at most once in
    // a search.
    if (!search->description) search->description = VersionString(search->exe, "FileDescription").value_or("");
    if (!check::NamesProgram(texts, search->fileName, *search->description)) return TRUE;
    search->found = window;
    search->words = "\"" + texts.front() + "\", of " + image;
    // FALSE ends the enumeration, so the first match is the one kept.
    return FALSE;
}

}  // namespace

std::string CrashDialogFor(const std::string& exe, HWND& dialog) {
    Search search{.exe = exe, .fileName = FileName(exe), .words = {}};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    dialog = search.found;
    return search.words;
}
