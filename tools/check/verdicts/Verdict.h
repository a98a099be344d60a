// What every check ends in, and every judge returns.
#pragma once

#include <string>

namespace check {

enum class Kind { Pass, Fail, Skip };

// A check's verdict and its text: a PASS's note, what a FAIL saw, why a
// SKIP.
struct Verdict {
    Kind kind = Kind::Skip;
    std::string text;
    bool operator==(const Verdict&) const = default;
};

}  // namespace check
