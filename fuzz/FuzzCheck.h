// The fuzzers' checks: one that fails prints what broke and where, then
// aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Each fuzzer that checks defines these: its name, and what it prints of
// where it was (the tick, the script, the calls), or nothing.
extern const char FuzzerName[];
void PrintWhere();

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", FuzzerName, what.c_str());
    PrintWhere();
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

inline bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
