/*
 * Writes, checks and drops the RunOnce value that runs this very program with --put-back, its path
 * quoted so that spaces do not split it.
 */
#include "changes/PutBackEntry.h"

#include "changes/RegistryWrites.h"
#include "win32/RegistryRead.h"

#include <windows.h>

std::string PutBackCommand() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return "\"" + std::string(self) + "\" --put-back";
}

bool AskForPutBack() {
    return WriteValue(RunOnceKey, TextValue(PutBackEntry, PutBackCommand())) &&
           TextOf(ReadValue(RunOnceKey, PutBackEntry)) == PutBackCommand();
}

void DropPutBack() {
    if (ReadValue(RunOnceKey, PutBackEntry)) DeleteValue(RunOnceKey, PutBackEntry);
}
