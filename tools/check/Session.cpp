#include "Session.h"

#include "Judge.h"
#include "Platform.h"
#include "Registry.h"
#include "Report.h"
#include "Restorer.h"

#include <sddl.h>

namespace {

constexpr const char* PutBackEntry = "dozwell-check";

// Guards the Restorer, the journal and Job against the console handler, which Windows runs on a
// thread of its own.
CRITICAL_SECTION Lock;
// The constructor of this static object initializes the critical section before main runs, so that
// the first Locked finds it ready.
const struct LockMade {
    LockMade() { InitializeCriticalSection(&Lock); }
} MadeLock;
// Null until the first process is started. The handle then stays open until the checker ends,
// because closing it would kill what runs in the job.
HANDLE Job = nullptr;

// Holds the lock for a scope: a Ctrl+C waits for a change under way.
struct Locked {
    Locked() { EnterCriticalSection(&Lock); }
    ~Locked() { LeaveCriticalSection(&Lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// Two kinds of failure are kept apart: nullopt says there is no journal, while an empty text says
// there is one that could not be opened.
std::optional<std::string> ReadJournal() {
    HANDLE file = CreateFileA(JournalPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only these two errors prove that nothing is there. A sharing or access error must not
        // pass for a clean start, or what the journal lists would be forgotten.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return std::string();  // there, and unreadable
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return text;
}

// Whole or not at all: a forced end in the middle of a write leaves the
// journal as it was.
bool WriteJournal(const std::string& text) {
    const std::string path = JournalPath();
    // The text goes to a second file beside the journal, which takes the journal's name only once
    // it is complete.
    const std::string next = path + ".new";
    HANDLE file = CreateFileA(next.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Flushed before the rename, so that the journal's name does not come to stand for data that
    // has not reached the disk.
    const bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size() && FlushFileBuffers(file);
    CloseHandle(file);
    return whole && MoveFileExA(next.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// A journal that is already gone counts as removed, so a second call succeeds too.
bool RemoveJournal() { return DeleteFileA(JournalPath().c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }

// Success is judged by reading the setting back. If it cannot be read, the nullopt equals neither
// true nor false, so the result is false even for WriteLock(false).
bool WriteLock(bool on) {
    SystemParametersInfoA(SPI_SETSCREENSAVESECURE, on ? TRUE : FALSE, nullptr, 0);
    DWORD error = 0;
    return ScreenSaverLock(error) == on;
}

// Carries out one step of putting back. False tells the Restorer that the step failed, and its
// item then stays listed for the next start.
bool Apply(const check::Step& step) {
    if (const auto* write = std::get_if<check::WriteValue>(&step)) return WriteValue(write->key, write->value);
    if (const auto* remove = std::get_if<check::DeleteValue>(&step)) return DeleteValue(remove->key, remove->name);
    if (const auto* clear = std::get_if<check::ClearKey>(&step)) return ClearKey(clear->key);
    if (const auto* drop = std::get_if<check::DeleteKey>(&step)) return DeleteKey(drop->key);
    // Read back: that also makes Wine pass the change on to the X server
    // before the process ends.
    if (const auto* flag = std::get_if<check::SetFlag>(&step))
        return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, flag->on ? TRUE : FALSE, nullptr, 0) != FALSE &&
               ScreenSaverFlag() == flag->on;
    if (const auto* lock = std::get_if<check::SetLock>(&step)) return WriteLock(lock->on);
    if (const auto* cursor = std::get_if<check::SetCursor>(&step)) return SetCursorPos(cursor->x, cursor->y) != FALSE;
    // A taskbar that is already there means a shell runs, and a second Explorer is not started.
    if (std::holds_alternative<check::StartShell>(step))
        return FindWindowA("Shell_TrayWnd", nullptr) != nullptr || StartExplorer();
    return false;
}

// The sign-in this process runs in, by its logon SID (S-1-5-5-X-Y), which
// the elevated and the filtered token of one sign-in share; by the session
// where the token has none.
std::string SignIn() {
    HANDLE token = nullptr;
    std::string id;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
        std::vector<char> buffer(size);
        if (size > 0 && GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
            const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
            for (DWORD i = 0; i < groups->GroupCount && id.empty(); ++i) {
                char* text = nullptr;
                if ((groups->Groups[i].Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID &&
                    ConvertSidToStringSidA(groups->Groups[i].Sid, &text)) {
                    id = text;
                    LocalFree(text);
                }
            }
        }
        CloseHandle(token);
    }
    if (!id.empty()) return id;
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return Format("session %lu", session);
}

check::Restorer& Restorer() {
    static check::Restorer restorer({.read = ReadJournal, .write = WriteJournal, .remove = RemoveJournal},
                                    {.value = ReadValue, .key = ReadKeyContents}, Apply, SignIn());
    return restorer;
}

// The RunOnce entry that asks for a put-back at the next sign-in.
bool AskForPutBack() {
    return WriteValue(RunOnceKey, TextValue(PutBackEntry, PutBackCommand())) &&
           TextOf(ReadValue(RunOnceKey, PutBackEntry)) == PutBackCommand();
}

void DropPutBack() {
    if (ReadValue(RunOnceKey, PutBackEntry)) DeleteValue(RunOnceKey, PutBackEntry);
}

void EndStartedLocked() {
    if (Job == nullptr) return;
    TerminateJobObject(Job, 1);
    // Terminating a job does not wait for its processes to be gone. This polls up to 100 times
    // with 50 ms between, about 5 s in all, and then goes on regardless so that putting back is
    // not held up for good.
    for (int tries = 0; tries < 100; ++tries) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        if (!QueryInformationJobObject(Job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                       nullptr) ||
            accounting.ActiveProcesses == 0)
            break;
        Sleep(50);
    }
}

void SayPutBack(const check::PutBackResult& result) {
    for (const auto& left : result.leftAlone)
        Say("left as it is: " + check::Named(left.saved) + ", as " + left.why);
    for (const auto& saved : result.failed) Say("could not put back " + check::Describe(saved));
    if (!result.journalGone) {
        const bool asked = AskForPutBack();
        Say("the restore journal " + JournalPath() + " keeps what is not back" +
            (asked ? ", for the next sign-in, which runs " + PutBackCommand()
                   : ", for the next start of the checker (the RunOnce entry could not be written)"));
    } else {
        DropPutBack();
    }
}

void PutBackLocked() {
    // First the processes, then the settings: one still running could change a setting again after
    // it was put back.
    EndStartedLocked();
    SayPutBack(Restorer().PutBack());
}

// Expects the lock to be held and does not return, so a caller such as BeforeChangeLocked never
// gets as far as the change it was about to make.
[[noreturn]] void StopLocked(const std::string& sentence) {
    StopVerdicts();
    PutBackLocked();
    Say(sentence);
    ExitProcess(2);
}

// The present state of a thing, and what the checker makes it, into the
// journal before it changes; before the first, the RunOnce entry.
void BeforeChangeLocked(const check::Saved& present) {
    if (!Restorer().Journaled() && !AskForPutBack())
        StopLocked("could not write the RunOnce entry HKEY_CURRENT_USER\\" + std::string(RunOnceKey) + " " +
                   PutBackEntry + " that puts everything back at the next sign-in should the run end early, and "
                   "without it the checker changes nothing");
    if (!Restorer().BeforeChange(present))
        StopLocked("could not write the restore journal " + JournalPath() + " (" + ErrorText(GetLastError()) +
                   "), and without it the checker changes nothing");
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    StopVerdicts();
    // Waits for a change under way on the main thread. The lock is not given up again before
    // ExitProcess, so no new change can begin after the old states are back.
    Locked locked;
    PutBackLocked();
    Say(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? "interrupted; everything put back"
                                                           : "console closed; everything put back");
    ExitProcess(130);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
    PutBackLocked();
    Say("crashed; everything put back");
    // Passes the exception on, so that the system still handles the crash as one.
    return EXCEPTION_CONTINUE_SEARCH;
}

// The job that ends every process the checker started when its last handle
// closes, which the system does for a checker that is killed.
HANDLE JobLocked(std::string& failed) {
    // One job serves the whole run. A failed attempt leaves Job null, so the next start tries
    // again.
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
    // Stored only once the kill-on-close limit is set; a job without it would let processes
    // outlive the checker.
    Job = job;
    return Job;
}

}  // namespace

std::string JournalPath() {
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, MAX_PATH);
    // Zero means the variable is missing or empty, and MAX_PATH or more that it did not fit the
    // buffer. Either way the temporary folder is used.
    if (length == 0 || length >= MAX_PATH) GetTempPathA(MAX_PATH, folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + "dozwell-check-journal.txt";
}

std::string AnotherCheckerRuns() {
    // Held until the process ends; a checker that was killed leaves it
    // abandoned, which is as good as free.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Local\\dozwell-check");
    check::MutexAnswer answer{.made = mutex != nullptr};
    if (mutex == nullptr)
        answer.error = ErrorText(GetLastError());
    else
        answer.waited = WaitForSingleObject(mutex, 0);
    return check::AnotherChecker(answer);
}

std::string PutBackCommand() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return "\"" + std::string(self) + "\" --put-back";
}

int PutBackLeftover(bool sayNone) {
    Locked locked;
    const check::Leftover leftover = Restorer().ReplayLeftover();
    if (!leftover.found) {
        if (sayNone) Say("nothing to put back: there is no restore journal " + JournalPath());
        DropPutBack();
        return 0;
    }
    if (!leftover.readable) {
        Say("an earlier run left a restore journal that cannot be read, " + JournalPath() +
            ": put back by hand what it lists, then delete it");
        return 2;
    }
    Say("an earlier run ended before it could put back what it changed; its restore journal " + JournalPath() +
        " listed these, put back now:");
    for (const auto& saved : leftover.result.putBack) Say("  " + check::Describe(saved));
    if (leftover.result.putBack.empty()) Say("  (none)");
    SayPutBack(leftover.result);
    return leftover.result.failed.empty() && leftover.result.journalGone ? 0 : 1;
}

void StartSession() {
    Locked locked;
    // The flag goes back last. Measured under Wine: a process that never
    // saw it on, setting it on and then moving the cursor, reads it off.
    BeforeChangeLocked(check::SavedFlag{ScreenSaverFlag()});
    POINT cursor = {};
    // Saved after the flag, and things go back last changed first, so the cursor returns before
    // the flag does. If the position cannot be read, the cursor is simply not put back.
    if (GetCursorPos(&cursor)) BeforeChangeLocked(check::SavedCursor{cursor.x, cursor.y});
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SetUnhandledExceptionFilter(OnCrash);
}

namespace {

// The value made WANTED (none: deleted), and the journal told what it holds
// after, should the change not take.
bool ChangeValueLocked(const std::string& key, const std::string& name,
                       const std::optional<check::RegistryValue>& wanted) {
    const auto present = ReadValue(key, name);
    BeforeChangeLocked(check::SavedValue{key, name, present, wanted});
    const bool changed = wanted ? WriteValue(key, *wanted) : DeleteValue(key, name);
    if (const auto now = ReadValue(key, name); !check::SameValue(now, wanted))
        BeforeChangeLocked(check::SavedValue{key, name, present, now});
    return changed;
}

}  // namespace

bool ChangeValue(const std::string& key, const check::RegistryValue& value) {
    Locked locked;
    return ChangeValueLocked(key, value.name, value);
}

bool RemoveValue(const std::string& key, const std::string& name) {
    Locked locked;
    return ChangeValueLocked(key, name, std::nullopt);
}

bool ReplaceKey(const std::string& key, const std::vector<check::RegistryValue>& values) {
    Locked locked;
    // Outermost first, so that each goes after the keys inside it.
    for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
        if (const std::string parent = key.substr(0, slash); !ReadKey(parent))
            BeforeChangeLocked(check::SavedKey{parent, std::nullopt, {}});
    const auto present = ReadKey(key);
    BeforeChangeLocked(check::SavedKey{key, present, values});
    bool written = ClearKey(key);
    for (const auto& value : values) written = WriteValue(key, value) && written;
    if (const auto now = ReadKey(key); now && *now != values) BeforeChangeLocked(check::SavedKey{key, present, *now});
    return written;
}

bool SetScreenSaverFlag(bool on) {
    Locked locked;
    BeforeChangeLocked(check::SavedFlag{ScreenSaverFlag()});
    return SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr, 0) != FALSE;
}

// A query that fails reads as off, because the answer starts as FALSE.
bool ScreenSaverFlag() {
    BOOL on = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
    return on != FALSE;
}

std::optional<bool> ScreenSaverLock(DWORD& error) {
    BOOL on = FALSE;
    if (SystemParametersInfoA(SPI_GETSCREENSAVESECURE, 0, &on, 0)) return on != FALSE;
    error = GetLastError();
    return std::nullopt;
}

bool SetScreenSaverLock(bool on) {
    Locked locked;
    DWORD error = 0;
    const auto now = ScreenSaverLock(error);
    // Without a known first state there would be nothing to put back, so the setting is left
    // alone.
    if (!now) return false;
    BeforeChangeLocked(check::SavedLock{*now});
    return WriteLock(on);
}

// Only notes that a shell has to be there at the end. The caller ends Explorer itself, and must
// call this first.
void EndingShell() {
    Locked locked;
    BeforeChangeLocked(check::SavedShell{});
}

Started StartInJob(const std::string& exe, const std::string& arguments) {
    Locked locked;
    Started started;
    HANDLE job = JobLocked(started.failed);
    if (job == nullptr) return started;
    // Quoted because a path may hold spaces: C:\My Files\a.scr with /s becomes "C:\My Files\a.scr"
    // /s.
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
        // Still suspended, so it is ended before any of its own code has run.
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return started;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    // The process handle passes to the caller, who closes it; the thread handle was needed only to
    // resume.
    started.process = process.hProcess;
    started.id = process.dwProcessId;
    return started;
}

void PutBack() {
    Locked locked;
    PutBackLocked();
}

void Stop(const std::string& sentence) {
    Locked locked;
    StopLocked(sentence);
}
