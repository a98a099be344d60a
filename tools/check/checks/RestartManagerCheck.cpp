// The Restart Manager closes Dozwell during a Sleep Never visit, as an
// installer replacing Dozwell.exe would: it takes Dozwell for a program it
// can close gracefully, and Dozwell ends with exit code 0, the screen
// saver's on/off setting is back on and the icon gone. Only where Dozwell
// alone uses its exe: RmShutdown would close any other program too.
#include "checks/Checks.h"
#include "checks/VisitEnd.h"
#include "judges/Judge.h"

#include <restartmanager.h>

#include <vector>

namespace {

// Has the Restart Manager shut Dozwell down and judges how it ends. CheckRestartManager opens a
// session, registers the exe, and goes on only if Dozwell is the sole listed user and its type
// passes as one to be closed gracefully. RmShutdown then runs on a thread of its own, with this
// struct carrying the session in and the result out, while CheckEndDuringVisit watches Dozwell.
// Early returns after the session has opened end it first.
struct Shutdown {
    DWORD session;
    DWORD result;
};

DWORD WINAPI RunShutdown(void* param) {
    auto* shutdown = static_cast<Shutdown*>(param);
    // The flags are 0, without RmForceShutdown, so a program that does not answer is not forced to
    // end.
    shutdown->result = RmShutdown(shutdown->session, 0, nullptr);
    return 0;
}

// What RmGetList lists as using the registered exe; empty and WHY on failure.
std::vector<RM_PROCESS_INFO> Listed(DWORD session, std::string& why) {
    UINT needed = 0;
    UINT count = 0;
    DWORD reasons = 0;
    std::vector<RM_PROCESS_INFO> list(8);
    DWORD result = ERROR_MORE_DATA;
    // Starting from ERROR_MORE_DATA gets the loop going. The list may grow between two calls, so a
    // retry makes room for four more than were needed: 10 needed gives 14. After three tries the
    // error is reported like any other.
    for (int tries = 0; tries < 3 && result == ERROR_MORE_DATA; ++tries) {
        count = static_cast<UINT>(list.size());
        result = RmGetList(session, &needed, &count, list.data(), &reasons);
        if (result == ERROR_MORE_DATA) list.resize(needed + 4);
    }
    if (result != ERROR_SUCCESS) {
        why = "RmGetList failed with " + ErrorText(result);
        return {};
    }
    // On success count holds the entries really filled in; the unused rest of the buffer is cut
    // off.
    list.resize(count);
    return list;
}

// The status is a set of bits, so several names can apply: 3 gives "0x3 (running, stopped)", while
// 0 gives "0x0" with no brackets.
std::string Status(ULONG status) {
    const struct {
        ULONG bit;
        const char* name;
    } names[] = {{RmStatusRunning, "running"},
                 {RmStatusStopped, "stopped"},
                 {RmStatusStoppedOther, "stopped by another"},
                 {RmStatusRestarted, "restarted"},
                 {RmStatusErrorOnStop, "error on stop"},
                 {RmStatusErrorOnRestart, "error on restart"},
                 {RmStatusShutdownMasked, "shutdown masked"},
                 {RmStatusRestartMasked, "restart masked"}};
    std::string text;
    for (const auto& n : names)
        if ((status & n.bit) != 0) text += (text.empty() ? "" : ", ") + std::string(n.name);
    return Format("0x%lx", status) + (text.empty() ? "" : " (" + text + ")");
}

// How the Restart Manager sees Dozwell now: its type and status.
std::string HowSeen(DWORD session, DWORD id) {
    std::string why;
    for (const auto& entry : Listed(session, why))
        if (entry.Process.dwProcessId == id)
            return "type " + check::AppTypeName(entry.ApplicationType) + ", status " + Status(entry.AppStatus);
    // An empty why means that the list was read and the process is not in it, which after a
    // shutdown is the expected answer.
    return why.empty() ? "no longer listed" : why;
}

}  // namespace

std::vector<check::Planned> RestartManagerChanges(const Context&) { return RestChanges(); }

void CheckRestartManager(const Context& context) {
    Group group("restart-manager", {"app-type", "exit-code", "flag-back", "icon-gone"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    const DWORD started = RmStartSession(&session, 0, key);
    if (started != ERROR_SUCCESS) {
        group.SkipRest("RmStartSession failed with " + ErrorText(started));
        return EndDozwell(dozwell);
    }
    // The Restart Manager takes wide paths only. The string must outlive the call below, since
    // files merely points into it.
    const std::wstring exe = Wide(context.exe, CP_ACP);
    LPCWSTR files[] = {exe.c_str()};
    const DWORD registered = RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr);
    std::string unseen;
    std::uint32_t type = RmUnknownApp;
    if (registered != ERROR_SUCCESS) {
        unseen = "RmRegisterResources failed with " + ErrorText(registered);
    } else {
        std::vector<check::RmListed> listed;
        // Listed fills unseen before the first pass of the loop. After a failure the list is empty
        // and the reason stays, so RmNotAlone is asked only about a list that was really read.
        for (const auto& entry : Listed(session, unseen)) {
            listed.push_back({entry.Process.dwProcessId, Utf8(std::wstring(entry.strAppName))});
            if (entry.Process.dwProcessId == dozwell.id) type = entry.ApplicationType;
        }
        if (unseen.empty()) unseen = check::RmNotAlone(listed, dozwell.id);
    }
    if (!unseen.empty()) {
        group.SkipRest(unseen);
        RmEndSession(session);
        return EndDozwell(dozwell);
    }
    Say("the Restart Manager lists Dozwell alone as using its exe: " + HowSeen(session, dozwell.id));
    const check::Verdict graceful = check::JudgeAppType(type);
    group.Give("app-type", graceful);
    // This gate comes before any shutdown is asked for: the later verdicts would mean nothing for
    // a program the Restart Manager will not close gracefully.
    if (graceful.kind != check::Kind::Pass) {
        group.SkipRest("the Restart Manager would not close Dozwell gracefully (see restart-manager.app-type)");
        RmEndSession(session);
        return EndDozwell(dozwell);
    }

    Shutdown shutdown{session, ERROR_SUCCESS};
    HANDLE thread = nullptr;
    CheckEndDuringVisit(context, group, dozwell,
                        {.after = "RmShutdown began",
                         .limitMs = 30000,
                         .begin = [&] { thread = CreateThread(nullptr, 0, RunShutdown, &shutdown, 0, nullptr); },
                         .detail =
                             [&] {
                                 // Once Dozwell is gone it has nothing left to wait for.
                                 const bool returned =
                                     thread != nullptr &&
                                     WaitForSingleObject(thread, Running(dozwell) ? 0 : 10000) == WAIT_OBJECT_0;
                                 // The result is read only once the thread has finished, since the
                                 // thread writes it when RmShutdown returns.
                                 return (returned ? "RmShutdown returned " + ErrorText(shutdown.result)
                                                  : std::string("RmShutdown had not returned")) +
                                        "; Dozwell then: " + HowSeen(session, dozwell.id);
                             }});

    // Dozwell is ended first, so that an RmShutdown still waiting for it can return. The thread is
    // waited for next, because it uses the session and the local struct, and the session is closed
    // last.
    EndDozwell(dozwell);
    if (thread != nullptr) {
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
    RmEndSession(session);
}
