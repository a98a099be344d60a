#include "changes/Processes.h"

#include "changes/JournalFolder.h"
#include "changes/Lock.h"
#include "win32/Platform.h"

#include <cstdint>

namespace {

HANDLE Job = nullptr;
HANDLE Watcher = nullptr;

// The job that ends every process the checker started when its last handle
// closes, which the system does for a checker that is killed.
HANDLE JobLocked(std::string& failed) {
    if (Job != nullptr) return Job;
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        failed = "the checker could not make a job object that ends its processes with it (" +
                 ErrorText(GetLastError()) + ")";
        if (job != nullptr) CloseHandle(job);
        return nullptr;
    }
    Job = job;
    return Job;
}

}  // namespace

Started StartInJob(const std::string& exe, const std::string& arguments) {
    Locked locked;
    Started started;
    HANDLE job = JobLocked(started.failed);
    if (job == nullptr) return started;
    std::string line = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Suspended until it is in the job, so that nothing of it runs outside.
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &process)) {
        started.error = GetLastError();
        started.failed = "CreateProcess failed with " + ErrorText(started.error);
        return started;
    }
    if (!AssignProcessToJobObject(job, process.hProcess)) {
        started.error = GetLastError();
        started.failed = "the checker could not put it into its job object, which ends it with the checker (" +
                         ErrorText(started.error) + ")";
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return started;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    started.process = process.hProcess;
    started.id = process.dwProcessId;
    return started;
}

void EndStarted() {
    Locked locked;
    if (Job == nullptr) return;
    TerminateJobObject(Job, 1);
    for (int tries = 0; tries < 100; ++tries) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        if (!QueryInformationJobObject(Job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                       nullptr) ||
            accounting.ActiveProcesses == 0)
            break;
        Sleep(50);
    }
}

std::optional<std::string> RunCaptured(const std::string& command, DWORD ms, DWORD& exitCode) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return std::nullopt;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION started = {};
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
        if (ended) break;
        ended = WaitForSingleObject(started.hProcess, 20) == WAIT_OBJECT_0;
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

bool StartExplorer() {
    char explorer[MAX_PATH + 16] = {};
    GetWindowsDirectoryA(explorer, MAX_PATH);
    lstrcatA(explorer, "\\explorer.exe");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(explorer, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return false;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

std::string StartWatcher() {
    Locked locked;
    // Inherited: the watcher waits on this process by it, and never on
    // another that came to have its id.
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0))
        return "the checker could not make a handle of itself for it (" + ErrorText(GetLastError()) + ")";
    const std::string copy = CopyPath();
    std::string line = "\"" + copy + "\" --watch " + std::to_string(reinterpret_cast<std::uintptr_t>(self));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL made = CreateProcessA(copy.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_BREAKAWAY_FROM_JOB, nullptr,
                               nullptr, &startup, &process);
    // A job that does not let its processes break away keeps the watcher
    // in it, where it ends with the checker: better than none at all.
    if (!made && GetLastError() == ERROR_ACCESS_DENIED)
        made =
            CreateProcessA(copy.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    const DWORD error = GetLastError();
    CloseHandle(self);
    if (!made) return "CreateProcess of " + copy + " failed with " + ErrorText(error);
    CloseHandle(process.hThread);
    Watcher = process.hProcess;
    return {};
}

void EndWatcher() {
    Locked locked;
    if (Watcher == nullptr) return;
    TerminateProcess(Watcher, 0);
    WaitForSingleObject(Watcher, 5000);
    CloseHandle(Watcher);
    Watcher = nullptr;
}
