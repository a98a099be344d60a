// The Restart Manager closes Dozwell during a Sleep Never visit, as an
// installer replacing Dozwell.exe would: it ends with exit code 0, the
// flag is back on and the icon gone.
#include "Checks.h"
#include "Dozwell.h"
#include "Report.h"
#include "Session.h"
#include "TrayIcon.h"
#include "Wait.h"

#include <restartmanager.h>

#include <vector>

namespace {

// Shared with the thread that runs RmShutdown: SESSION goes in, and RESULT may be read only once
// that thread has ended.
struct Shutdown {
    DWORD session;
    DWORD result;
};

DWORD WINAPI RunShutdown(void* param) {
    auto* shutdown = static_cast<Shutdown*>(param);
    // RmShutdown blocks while programs close, so it has a thread of its own and the check can time
    // Dozwell's end meanwhile. Flags of 0 do not force a program that fails to respond.
    shutdown->result = RmShutdown(shutdown->session, 0, nullptr);
    return 0;
}

std::wstring Wide(const std::string& text) {
    // An ANSI text never needs more wide characters than it has bytes; the 1 is for the null.
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    // LENGTH counts the null: for a 4-character path it is 5, and 4 are kept. A failed conversion
    // gives 0 and an empty string.
    wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return wide;
}

// Empty when the session's list of programs using the exe holds Dozwell.
std::string SeesDozwell(DWORD session, const Dozwell& dozwell, const Context& context) {
    UINT needed = 0;
    UINT count = 0;
    DWORD reasons = 0;
    std::vector<RM_PROCESS_INFO> list(8);
    DWORD result = ERROR_MORE_DATA;
    for (int tries = 0; tries < 3 && result == ERROR_MORE_DATA; ++tries) {
        count = static_cast<UINT>(list.size());
        result = RmGetList(session, &needed, &count, list.data(), &reasons);
        // Programs may start between two calls, so the list gets room to spare: with 10 needed it
        // grows from 8 to 14.
        if (result == ERROR_MORE_DATA) list.resize(needed + 4);
    }
    if (result != ERROR_SUCCESS) return Format("RmGetList failed with error %lu", result);
    for (UINT i = 0; i < count; ++i)
        if (list[i].Process.dwProcessId == dozwell.id) return {};
    return Format(
               "this Restart Manager does not see Dozwell: RmGetList lists %u processes using %s while Dozwell "
               "(process %lu) runs it",
               count, context.exe.c_str(), dozwell.id) +
           UnderWine(context);
}

}  // namespace

void CheckRestartManager(const Context& context) {
    Group group("restart-manager", {"exit-code", "flag-back", "icon-gone"});
    if (!context.noDesktop.empty()) return group.SkipRest(context.noDesktop);
    SetScreenSaverFlag(true);
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;

    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    const DWORD started = RmStartSession(&session, 0, key);
    if (started != ERROR_SUCCESS) {
        group.SkipRest(Format("RmStartSession failed with error %lu", started) + UnderWine(context));
        return EndDozwell(dozwell);
    }
    const std::wstring exe = Wide(context.exe);
    LPCWSTR files[] = {exe.c_str()};
    const DWORD registered = RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr);
    // Without Dozwell in the list RmShutdown would not close it, and the checks would fail for a
    // reason that is not Dozwell's; hence a SKIP.
    const std::string unseen = registered != ERROR_SUCCESS
                                   ? Format("RmRegisterResources failed with error %lu", registered)
                                   : SeesDozwell(session, dozwell, context);
    if (!unseen.empty()) {
        group.SkipRest(unseen);
        RmEndSession(session);
        return EndDozwell(dozwell);
    }

    MoveCursor(NeverCornerPoint());
    // OFF is passed on to flag-back: unless the flag was seen off, finding it on later would not
    // show that it was put back.
    const bool off = WaitUntil(2500, [] { return !ScreenSaverFlag(); });
    Shutdown shutdown{session, ERROR_SUCCESS};
    HANDLE thread = CreateThread(nullptr, 0, RunShutdown, &shutdown, 0, nullptr);
    DWORD code = 0;
    const bool ended = WaitForEnd(dozwell, 30000, code);
    // Once Dozwell is gone it has nothing left to wait for.
    const bool returned = thread != nullptr && WaitForSingleObject(thread, ended ? 10000 : 0) == WAIT_OBJECT_0;
    MoveCursor(MiddlePoint());
    // The thread writes shutdown.result, so it is read only when the thread was seen to end.
    const std::string result =
        returned ? Format("RmShutdown returned %lu", shutdown.result) : std::string("RmShutdown had not returned");

    if (!ended)
        group.Fail("exit-code", "Dozwell still ran 30 s after RmShutdown began; " + result);
    else if (code != 0)
        group.Fail("exit-code", Format("exit code %lu; ", code) + result);
    else
        group.Pass("exit-code");
    CheckFlagBackAfterEnd(group, "flag-back", off, ended);
    CheckIconGone(group, "icon-gone", context, dozwell.window, ended);

    // Ending Dozwell comes before the wait below: if it still runs, RmShutdown may be waiting for
    // it.
    EndDozwell(dozwell);
    if (thread != nullptr) {
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
    RmEndSession(session);
}
