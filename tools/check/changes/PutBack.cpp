#include "changes/PutBack.h"

#include "changes/JournalFile.h"
#include "changes/Journaled.h"
#include "changes/Lock.h"
#include "changes/Processes.h"
#include "changes/PutBackEntry.h"
#include "changes/RegistryWrites.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/Platform.h"
#include "win32/RegistryRead.h"
#include "win32/SignIn.h"

namespace {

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
    if (const auto* lock = std::get_if<check::SetLock>(&step)) {
        SystemParametersInfoA(SPI_SETSCREENSAVESECURE, lock->on ? TRUE : FALSE, nullptr, 0);
        DWORD error = 0;
        return ScreenSaverLock(error) == lock->on;
    }
    if (const auto* cursor = std::get_if<check::SetCursor>(&step)) return SetCursorPos(cursor->x, cursor->y) != FALSE;
    if (std::holds_alternative<check::StartShell>(step))
        return FindWindowA("Shell_TrayWnd", nullptr) != nullptr || StartExplorer();
    return false;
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
    EndStarted();
    SayPutBack(Restorer().PutBack());
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    StopVerdicts();
    Locked locked;
    PutBackLocked();
    Say(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? "interrupted; everything put back"
                                                           : "console closed; everything put back");
    ExitProcess(130);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
    PutBackLocked();
    Say("crashed; everything put back");
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

check::Restorer& Restorer() {
    static check::Restorer restorer({.read = ReadJournal, .write = WriteJournal, .remove = RemoveJournal},
                                    {.value = ReadValue, .key = ReadKeyContents}, Apply, SignIn());
    return restorer;
}

void BeforeChangeLocked(const check::Saved& present) {
    if (!Restorer().Journaled() && !AskForPutBack())
        StopLocked("could not write the RunOnce entry HKEY_CURRENT_USER\\" + std::string(RunOnceKey) + " " +
                   PutBackEntry + " that puts everything back at the next sign-in should the run end early, and "
                   "without it the checker changes nothing");
    if (!Restorer().BeforeChange(present))
        StopLocked("could not write the restore journal " + JournalPath() + " (" + ErrorText(GetLastError()) +
                   "), and without it the checker changes nothing");
}

void StopLocked(const std::string& sentence) {
    StopVerdicts();
    PutBackLocked();
    Say(sentence);
    ExitProcess(2);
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
    if (GetCursorPos(&cursor)) BeforeChangeLocked(check::SavedCursor{cursor.x, cursor.y});
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    SetUnhandledExceptionFilter(OnCrash);
}

void PutBack() {
    Locked locked;
    PutBackLocked();
}

void Stop(const std::string& sentence) {
    Locked locked;
    StopLocked(sentence);
}
