// What Dozwell costs at rest: its processor time over half a minute with
// the cursor still in the middle of the screen stays under a hundredth of
// one processor. Two processes of the checker's own run meanwhile as its
// controls: one that waits on a one-second timer as Dozwell does, and one
// that keeps a processor busy a quarter of the time.
#include "changes/Changes.h"
#include "changes/Processes.h"
#include "checks/Checks.h"
#include "desktop/Dozwell.h"
#include "judges/Cost.h"
#include "verdicts/Report.h"

#include <tlhelp32.h>

namespace {

constexpr const char* IdleClass = "DozwellCheckIdleProbe";

unsigned long long Hundreds(const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Kernel and user time, in ms, as the process's own times say.
std::optional<unsigned> ProcessMs(const Started& started) {
    FILETIME created, ended, kernel, user;
    if (started.process == nullptr || !GetProcessTimes(started.process, &created, &ended, &kernel, &user))
        return std::nullopt;
    return static_cast<unsigned>((Hundreds(kernel) + Hundreds(user)) / 10000);
}

// The same, its threads' times added up.
std::optional<unsigned> ThreadsMs(const Started& started) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    unsigned long long total = 0;
    bool any = false;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != started.id) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        FILETIME created, ended, kernel, user;
        if (thread != nullptr && GetThreadTimes(thread, &created, &ended, &kernel, &user)) {
            total += Hundreds(kernel) + Hundreds(user);
            any = true;
        }
        if (thread != nullptr) CloseHandle(thread);
    }
    CloseHandle(snapshot);
    if (!any) return std::nullopt;
    return static_cast<unsigned>(total / 10000);
}

struct Way {
    const char* name;
    std::optional<unsigned> (*read)(const Started&);
};
constexpr Way Ways[] = {{"GetProcessTimes", ProcessMs}, {"GetThreadTimes over its threads", ThreadsMs}};

std::optional<unsigned> Spent(std::optional<unsigned> before, std::optional<unsigned> after) {
    if (!before || !after) return std::nullopt;
    return *after - *before;
}

void EndProbe(Started& probe) {
    if (probe.process == nullptr) return;
    TerminateProcess(probe.process, 0);
    WaitForSingleObject(probe.process, 5000);
    CloseHandle(probe.process);
    probe.process = nullptr;
}

LRESULT CALLBACK IdleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RunIdleProbe() {
    HWND window = MakeHiddenWindow(IdleClass, IdleProc);
    if (window == nullptr) return 1;
    SetTimer(window, 1, 1000, nullptr);
    // Ends by itself should its parent never end it.
    const DWORD began = GetTickCount();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && GetTickCount() - began > 2 * check::CpuSpanMs) DestroyWindow(window);
        DispatchMessageA(&message);
    }
    return 0;
}

int RunBusyProbe() {
    // Busy for its share of the time since it began, whatever a sleep takes:
    // the counter is exact, the system's clock and its sleeps are not.
    LARGE_INTEGER frequency, began, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&began);
    long long busy = 0;
    for (;;) {
        QueryPerformanceCounter(&now);
        const long long elapsed = now.QuadPart - began.QuadPart;
        if (elapsed > frequency.QuadPart * 2 * check::CpuSpanMs / 1000) return 0;
        if (busy * 1000 >= elapsed * check::BusyPerMille) {
            Sleep(10);
            continue;
        }
        LARGE_INTEGER spin;
        do QueryPerformanceCounter(&spin);
        while (spin.QuadPart - now.QuadPart < frequency.QuadPart / 200);
        busy += spin.QuadPart - now.QuadPart;
    }
}

std::vector<check::Planned> CostChanges(const Context&) { return RestChanges(); }

void CheckCost(const Context& context) {
    Group group("cost", {"cpu-at-rest"});
    Dozwell dozwell;
    if (!StartAtRest(context, group, dozwell)) return;
    check::CpuSeen seen;
    Started idle = StartInJob(context.self, "--idle-probe");
    Started busy = StartInJob(context.self, "--busy-probe");
    if (idle.process == nullptr || busy.process == nullptr) {
        seen.failed = "the checker could not start its own processes to hold Dozwell's against: " +
                      (idle.process == nullptr ? idle.failed : busy.failed);
    } else {
        const Started own = {dozwell.process, dozwell.id, {}, 0};
        // Dozwell's own start is not at rest, nor are the probes' first moments.
        Sleep(1500);
        std::vector<check::CpuRead> before;
        for (const auto& way : Ways) before.push_back({way.name, way.read(own), way.read(idle), way.read(busy)});
        const DWORD began = GetTickCount();
        Sleep(check::CpuSpanMs);
        for (std::size_t i = 0; i < std::size(Ways); ++i)
            seen.reads.push_back({Ways[i].name, Spent(before[i].dozwell, Ways[i].read(own)),
                                  Spent(before[i].idle, Ways[i].read(idle)), Spent(before[i].busy, Ways[i].read(busy))});
        seen.spanMs = GetTickCount() - began;
    }
    EndProbe(idle);
    EndProbe(busy);
    group.Give("cpu-at-rest", check::JudgeCpuAtRest(seen));
    EndDozwell(dozwell);
}
