#include "shell/Startup.h"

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
