// A settings field as the key stores it: 4 bytes, least significant first,
// whatever the host. For the tests and the fuzzers that seed or read the key.
#pragma once

#include "platform/Win32.h"

#include <cstdint>
#include <vector>

inline std::vector<BYTE> Bytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8), static_cast<BYTE>(bits >> 16),
            static_cast<BYTE>(bits >> 24)};
}

// The field that 4 stored bytes hold.
inline std::int32_t FieldOf(const std::vector<BYTE>& bytes) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}
