#include "changes/JournalFolder.h"

#include "win32/Platform.h"
#include "win32/Wait.h"

#include <windows.h>

namespace {

std::string Self() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return self;
}

}  // namespace

std::string JournalFolder() {
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) GetTempPathA(MAX_PATH, folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + "dozwell-check";
}

std::string JournalPath() { return JournalFolder() + "\\journal.txt"; }

std::string CopyPath() { return JournalFolder() + "\\dozwell-check.exe"; }

std::optional<std::string> ReadJournal() {
    HANDLE file = CreateFileA(JournalPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return text;
}

bool WriteJournal(const std::string& text) {
    CreateDirectoryA(JournalFolder().c_str(), nullptr);
    const std::string path = JournalPath();
    const std::string next = path + ".new";
    HANDLE file = CreateFileA(next.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size() && FlushFileBuffers(file);
    CloseHandle(file);
    return whole && MoveFileExA(next.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool RemoveJournal() { return DeleteFileA(JournalPath().c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }

bool RunsFromCopy() { return lstrcmpiA(Self().c_str(), CopyPath().c_str()) == 0; }

std::string MakeCopy() {
    if (RunsFromCopy()) return {};
    if (!CreateDirectoryA(JournalFolder().c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return "could not make the folder " + JournalFolder() + " (" + ErrorText(GetLastError()) + ")";
    // A copy left by an earlier run may still be ending its watcher.
    DWORD error = 0;
    if (WaitUntil(5000, [&] {
            if (CopyFileA(Self().c_str(), CopyPath().c_str(), FALSE)) return true;
            error = GetLastError();
            return false;
        }))
        return {};
    return "could not copy itself to " + CopyPath() + " (" + ErrorText(error) + ")";
}

bool RemoveCopy() {
    if (RunsFromCopy() || ReadJournal()) return false;
    const bool gone = DeleteFileA(CopyPath().c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    RemoveDirectoryA(JournalFolder().c_str());
    return gone;
}

std::string PutBackCommand() { return "\"" + CopyPath() + "\" --put-back"; }
