#include "changes/Lock.h"

#include <windows.h>

namespace {

CRITICAL_SECTION Lock;
const struct LockMade {
    LockMade() { InitializeCriticalSection(&Lock); }
} MadeLock;

}  // namespace

Locked::Locked() { EnterCriticalSection(&Lock); }

Locked::~Locked() { LeaveCriticalSection(&Lock); }
