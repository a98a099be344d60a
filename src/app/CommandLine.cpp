#include "app/CommandLine.h"

#include "platform/Win32.h"

// A quoted name may hold blanks ("C:\Program Files\..."); a quote opens or
// closes such a stretch wherever it stands in the name.
char* CommandTail(char* commandLine) {
    char* next = commandLine;
    bool quoted = false;
    while (*next != 0 && (quoted || (*next != ' ' && *next != '\t'))) {
        if (*next == '"') quoted = !quoted;
        ++next;
    }
    while (*next == ' ' || *next == '\t') ++next;
    return next;
}

// Only the very end of the whole line counts: the switch may be glued to the
// word before it but must not be followed by anything.
bool HasNoShowSwitch(const char* commandLine) {
    static const char Switch[] = "-noshow";
    const int switchLength = sizeof Switch - 1;
    const char* end = commandLine;
    while (*end != 0) ++end;
    if (end - commandLine < switchLength) return false;
    return lstrcmpiA(end - switchLength, Switch) == 0;
}
