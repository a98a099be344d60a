// The modes that put back what a run left: --put-back, as a sign-in's
// RunOnce entry or a user runs it, and --watch, the watcher that a run
// starts outside its job to put back at once what a kill left.
#pragma once

#include "changes/PutBack.h"

#include <cstdint>

int PutBackNow(Replay replay);
// Waits for the checker whose inherited process handle is CHECKER to end;
// if its journal is still there, puts it back.
int Watch(std::uintptr_t checker);
