#include "run/OneChecker.h"

#include "judges/Judge.h"
#include "win32/Platform.h"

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
