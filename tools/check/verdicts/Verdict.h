// What every check ends in, and every judge returns.
#pragma once

#include <string>
#include <utility>

namespace check {

enum class Kind { Pass, Fail, Skip };

// A check's verdict and its text: a PASS's note, what a FAIL saw, why a
// SKIP.
struct Verdict {
    Kind kind = Kind::Skip;
    std::string text;
    bool operator==(const Verdict&) const = default;
};

inline Verdict Pass(std::string note = {}) { return {Kind::Pass, std::move(note)}; }
inline Verdict Fail(std::string saw) { return {Kind::Fail, std::move(saw)}; }
inline Verdict Skip(std::string why) { return {Kind::Skip, std::move(why)}; }

}  // namespace check
