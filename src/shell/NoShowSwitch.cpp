#include "shell/Startup.h"

// Only the very end of the whole command line counts, so the switch may be
// glued to the word before it but must not be followed by anything.
bool HasNoShowSwitch(const char* commandLine) {
    static const char Switch[] = "-noshow";
    const int switchLength = sizeof Switch - 1;
    const char* end = commandLine;
    while (*end != 0) ++end;
    if (end - commandLine < switchLength) return false;
    return lstrcmpiA(end - switchLength, Switch) == 0;
}
