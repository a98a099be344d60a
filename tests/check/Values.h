// Registry values as the checker's tests write them.
#pragma once

#include "restore/RegistryValue.h"

#include <cstdint>
#include <string>

namespace check {

inline RegistryValue Text(const std::string& name, const std::string& text) { return TextValue(name, text); }
// One of Dozwell's stored numbers: REG_NONE, four bytes, the lowest LOW.
inline RegistryValue Number(const std::string& name, std::uint8_t low) { return {name, RegNone, {low, 0, 0, 0}}; }

}  // namespace check
