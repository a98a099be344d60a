/*
 * Brackets a run's changes: StartSession, holding the lock throughout, prepares the ways back
 * (copy, RunOnce entry, watcher), journals the flag and the cursor and installs the handlers. The
 * endings, whether PutBack, Stop, a console event or a crash, meet in PutBackLocked, which ends
 * the started processes, lets the one shared Restorer work and cleans up by whether the journal is
 * gone. PutBackLeftover replays a journal that an earlier run left, and turns the outcome into an
 * exit code.
 */
#include "changes/PutBack.h"

#include "changes/JournalFolder.h"
#include "changes/Journaled.h"
#include "changes/Lock.h"
#include "changes/Processes.h"
#include "changes/Steps.h"
#include "restore/Kinds.h"
#include "restore/Things.h"
#include "verdicts/Report.h"
#include "win32/LiveSettings.h"
#include "win32/Platform.h"
#include "win32/RegistryRead.h"
#include "win32/SignIn.h"

namespace {

// What is left when the journal is not gone, and how it is asked for again.
void SayWhatIsLeft(const check::PutBackResult& result) {
    if (result.journalGone) return;
    // The whole command is compared, so an entry of the same name that runs something else does
    // not count as asking.
    const bool asked = check::TextOf(ReadValue(check::RunOnceKey, check::PutBackEntry)) == PutBackCommand();
    Say("the restore journal " + JournalPath() + " keeps what is not back" +
        (asked ? "; at the next sign-in the RunOnce entry runs " + PutBackCommand() + " to put it back"
               : "; run " + PutBackCommand() + " to put it back"));
}

// The end of the checker's own put-back: its watcher goes, and so does the
// copy once no journal is left for it to run.
void EndPutBack(const check::PutBackResult& result) {
    // The watcher runs from the copy, and Windows does not delete a program file while it runs, so
    // it ends first. With a journal left, the copy stays for the RunOnce entry to run.
    EndWatcher();
    if (result.journalGone) RemoveCopy();
}

// The end of the run's own put-back: only what went otherwise than asked
// is said.
bool PutBackLocked() {
    // Before anything goes back: a Dozwell still running could switch the screen saver's flag
    // again after it was restored.
    EndStarted();
    const check::PutBackResult result = Restorer().PutBack();
    for (const auto& handled : result.handled)
        if (handled.outcome == check::Outcome::LeftAlone || handled.outcome == check::Outcome::NotBack)
            Say(check::LineOf(handled));
    SayWhatIsLeft(result);
    EndPutBack(result);
    return result.journalGone;
}

// Windows calls this on a thread of its own, beside the one running the checks, so it takes the
// lock itself. ExitProcess ends the checker here, and no return value is needed.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    StopVerdicts();
    Locked locked;
    const bool back = PutBackLocked();
    Say(std::string(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? "interrupted" : "console closed") +
        (back ? "; everything put back" : "; not everything could be put back (above)"));
    ExitProcess(130);
}

// Going on with the search leaves the crash to Windows' usual handling, so the process still ends
// as a crashed one.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
    const bool back = PutBackLocked();
    Say(back ? "crashed; everything put back" : "crashed; not everything could be put back (above)");
    return EXCEPTION_CONTINUE_SEARCH;
}

// A journal that cannot be trusted is acted on in no part.
std::string Refused(const std::string& why) {
    return "the restore journal " + JournalPath() + " cannot be trusted, as " + why +
           ", so nothing was put back from it and it is kept as it is. Its lines name what a run of the checker "
           "changed and, after \"was\", how each thing was before: set those as you want them (the screen saver in "
           "its settings, Dozwell in its Settings), then delete the journal; the checker does not run while it is "
           "there";
}

}  // namespace

std::vector<check::Planned> SessionChanges() {
    return {{check::Target::PutBackEntry, {}}, {check::Target::LiveFlag, {}}, {check::Target::Cursor, {}}};
}

check::Restorer& Restorer() {
    // Built at the first call and kept, so RegistryNow() and SignIn() are asked once and every
    // ending works with the same restorer.
    static check::Restorer restorer({.read = ReadJournal, .write = WriteJournal, .remove = RemoveJournal},
                                    RegistryNow(), ApplyStep, SignIn());
    return restorer;
}

// The caller holds the lock: Stop takes it first, and StartSession has it already. The sentence
// comes after what the put-back says, so the reason for stopping is the last thing read.
void StopLocked(const std::string& sentence) {
    StopVerdicts();
    PutBackLocked();
    Say(sentence);
    ExitProcess(2);
}

int PutBackLeftover(Replay replay) {
    Locked locked;
    const check::Leftover leftover = Restorer().ReplayLeftover();
    if (!leftover.found) {
        if (replay == Replay::ByHand) Say("nothing to put back: there is no restore journal " + JournalPath());
        // Without a journal the copy has nothing to put back.
        RemoveCopy();
        return 0;
    }
    // Leaves before any cleaning up: the copy and the journal both stay.
    if (!leftover.refused.empty()) {
        Say(Refused(leftover.refused));
        return 2;
    }
    const auto& result = leftover.result;
    const std::string things = Format("%u things:", static_cast<unsigned>(result.handled.size()));
    if (replay == Replay::ByWatcher)
        Say("the checker ended without putting back what it changed; its watcher went through what its restore "
            "journal " +
            JournalPath() + " listed, " + things);
    else
        Say("an earlier run ended before it could put back what it changed; its restore journal " + JournalPath() +
            " listed " + things);
    for (const auto& handled : result.handled) Say("  " + check::LineOf(handled));
    SayWhatIsLeft(result);
    if (result.journalGone) {
        Say("the journal is deleted: nothing is left to put back");
        // When the copy itself runs this put-back it cannot delete its own file; only then is the
        // leftover explained.
        if (!RemoveCopy() && RunsFromCopy())
            Say("the checker's copy " + CopyPath() +
                ", which ran this put-back, stays until the checker's next run ends, or delete its folder by hand");
    }
    return result.journalGone ? 0 : 1;
}

void StartSession() {
    Locked locked;
    // The copy comes before the entry that is to run it; if either fails, the run stops here,
    // before any check has changed a thing.
    if (const std::string failed = MakeCopy(); !failed.empty())
        StopLocked("the checker " + failed +
                   ", the copy that puts everything back at the next sign-in should the "
                   "run end early, and without it the checker changes nothing");
    bool asked = true;
    for (const auto& change : check::PutBackEntryChanges(PutBackCommand(), RegistryNow()))
        asked = MakeLocked(change) && asked;
    if (!asked || check::TextOf(ReadValue(check::RunOnceKey, check::PutBackEntry)) != PutBackCommand())
        StopLocked("could not write the RunOnce entry HKEY_CURRENT_USER\\" + std::string(check::RunOnceKey) + " " +
                   check::PutBackEntry +
                   " that puts everything back at the next sign-in should the run end early, and without it the "
                   "checker changes nothing");
    // Unlike the two steps before, a failure here is only said, as the RunOnce entry still covers
    // a killed run.
    if (const std::string failed = StartWatcher(); !failed.empty())
        Say("the watcher that puts everything back at once should the checker be killed did not start (" + failed +
            "); a killed run is put back at the next sign-in");
    // The flag goes back last. Measured under Wine: a process that never
    // saw it on, setting it on and then moving the cursor, reads it off.
    const bool flag = ScreenSaverFlag();
    // Nothing has moved yet, so both halves hold the present state: a cursor at (400, 300) is
    // noted below as (400, 300) twice. A cursor that cannot be read is not noted.
    NoteLocked(check::SavedFlag{flag, flag});
    POINT cursor = {};
    if (GetCursorPos(&cursor)) NoteLocked(check::SavedCursor{{cursor.x, cursor.y}, {cursor.x, cursor.y}});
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
