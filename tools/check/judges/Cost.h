// What Dozwell costs at rest: its processor time over half a minute, held
// against a process of the checker's own that waits as Dozwell does and one
// that keeps a processor busy a quarter of the time. Read two ways: the
// process's own times, and its threads' times added up (Wine keeps the
// process's own without its running threads' time). Pure.
#pragma once

#include "verdicts/Verdict.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

inline constexpr unsigned CpuSpanMs = 30000;
// At rest Dozwell may use at most this share of one processor: a hundredth.
inline constexpr unsigned CpuBoundPerMille = 10;
// The busy control's share of one processor.
inline constexpr unsigned BusyPerMille = 250;

// One way of reading processor time, over the span: ms each.
struct CpuRead {
    std::string way;  // "GetProcessTimes"
    std::optional<unsigned> dozwell{};
    std::optional<unsigned> idle{};  // the checker's own idle process's
    std::optional<unsigned> busy{};  // the checker's own busy process's
};

struct CpuSeen {
    std::string failed{};         // why the span could not be measured; empty: it was
    unsigned spanMs = CpuSpanMs;  // as measured
    std::vector<CpuRead> reads{};  // the first way whose controls pass is taken
};

// Why this way of reading cannot tell Dozwell's cost; empty when it can.
std::string CpuReadUnavailable(const CpuRead& read, unsigned spanMs);

// cost.cpu-at-rest.
Verdict JudgeCpuAtRest(const CpuSeen& seen);

}  // namespace check
