// The compiled resource file that also goes into Dozwell.exe, read once.
#pragma once

#include "sim/ResFile.h"

#include <cstdint>
#include <vector>

#ifndef DOZWELL_RES_FILE
#error "DOZWELL_RES_FILE must name the compiled resource file"
#endif

inline const Sim::Res::ResFile& CompiledResources() {
    static const Sim::Res::ResFile file = Sim::Res::LoadResFile(DOZWELL_RES_FILE).value_or(Sim::Res::ResFile{});
    return file;
}

// The bytes of one item, or none.
inline const std::vector<std::uint8_t>& ResourceData(std::uint16_t type, std::uint16_t id) {
    static const std::vector<std::uint8_t> none;
    const Sim::Res::Entry* entry = Sim::Res::FindEntry(CompiledResources(), type, id);
    return entry ? entry->Data : none;
}
