// Runs many ticks of one path, for counting instructions with callgrind:
//   valgrind --tool=callgrind --toggle-collect='WatchCorners*' dozwell_tick_count PATH TICKS
// or, with the single argument "calls", prints the platform calls that one
// tick of each path makes, from the simulated desktop's call log.
#include "tests/TickPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static int PrintCalls() {
    for (const TickPaths::TickPath& path : TickPaths::Paths) {
        TickPaths::Prepare(path);
        TickPaths::Tick(path);
        Sim::SetCallLog(true);
        Sim::TakeCalls();
        TickPaths::Tick(path);
        const std::vector<std::string> calls = Sim::TakeCalls();
        std::printf("%s: %zu calls\n", path.name, calls.size());
        for (const std::string& call : calls) std::printf("    %s\n", call.c_str());
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "calls") == 0) return PrintCalls();
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH TICKS | %s calls\npaths:", argv[0], argv[0]);
        for (const TickPaths::TickPath& path : TickPaths::Paths) std::fprintf(stderr, " %s", path.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    for (const TickPaths::TickPath& path : TickPaths::Paths) {
        if (std::strcmp(path.name, argv[1]) != 0) continue;
        const long ticks = std::strtol(argv[2], nullptr, 10);
        TickPaths::Prepare(path);
        TickPaths::Tick(path);  // the first icon load reads the resource file
        LRESULT sum = 0;
        for (long i = 0; i < ticks; ++i) sum += TickPaths::Tick(path);
        return sum == 12345 ? 1 : 0;
    }
    std::fprintf(stderr, "unknown path %s\n", argv[1]);
    return 2;
}
