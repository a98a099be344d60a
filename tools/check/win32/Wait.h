// Bounded polling: every wait of the checker ends by itself.
#pragma once

#include <windows.h>

// Polls CONDITION every STEP ms until it holds or MS have passed.
template <typename Condition>
bool WaitUntil(DWORD ms, Condition condition, DWORD step = 50) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= ms) return false;
        Sleep(step);
    }
}

// Whether CONDITION keeps holding for MS: for what must not change.
template <typename Condition>
bool HoldsFor(DWORD ms, Condition condition, DWORD step = 50) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        if (!condition()) return false;
        Sleep(step);
    }
    return condition();
}

// The ms left until AT (a GetTickCount), 0 once it has passed.
inline DWORD MsUntil(DWORD at) {
    const DWORD now = GetTickCount();
    return static_cast<LONG>(at - now) > 0 ? at - now : 0;
}

// Sleeps until MS have passed since START (a GetTickCount).
inline void SleepUntil(DWORD start, DWORD ms) {
    const DWORD since = GetTickCount() - start;
    if (since < ms) Sleep(ms - since);
}
