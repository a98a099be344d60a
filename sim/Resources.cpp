// The program's module: the compiled resource file that also goes into the
// exe, read once.
#include "Internal.h"
#include "ResFile.h"

#ifndef DOZWELL_RES_FILE
#error "DOZWELL_RES_FILE must name the compiled resource file"
#endif

namespace Sim {

HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(0x400000); }

namespace Internal {

static const Res::ResFile& ProgramResources() {
    static const Res::ResFile file = Res::LoadResFile(DOZWELL_RES_FILE).value_or(Res::ResFile{});
    return file;
}

const std::vector<std::uint8_t>* FindResource(HINSTANCE instance, int type, LPCSTR name) {
    if (instance != Instance() || !IS_INTRESOURCE(name)) return nullptr;
    const auto id = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name));
    const Res::Entry* entry = Res::FindEntry(ProgramResources(), static_cast<std::uint16_t>(type), id);
    return entry ? &entry->Data : nullptr;
}

}  // namespace Internal
}  // namespace Sim
