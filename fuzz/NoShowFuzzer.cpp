// The "-noshow" test over any command line up to 100 000 characters, in a
// heap block of exactly its length, so that any read outside it is caught.
#include "sim/SimDesktop.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The last seven characters, compared one by one, ignoring ASCII case.
bool EndsWithSwitch(const char* line, std::size_t length) {
    static const char Switch[] = "-noshow";
    if (length < 7) return false;
    for (std::size_t i = 0; i < 7; ++i)
        if (AsciiLower(line[length - 7 + i]) != Switch[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Sim::Reset();
    Sim::SetCallLog(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > 100000) return -1;
    // A command line ends at its first NUL, as GetCommandLineA gives it.
    const void* nul = std::memchr(bytes, 0, size);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - bytes) : size;
    const std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), bytes, length);
    line[length] = 0;
    if (HasNoShowSwitch(line.get()) != EndsWithSwitch(line.get(), length)) {
        std::fprintf(stderr, "noshow fuzzer: HasNoShowSwitch disagrees on a line of %zu characters\n", length);
        std::abort();
    }
    return 0;
}
