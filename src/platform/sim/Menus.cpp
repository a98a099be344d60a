// Placeholder until menus land.
#include "Internal.h"

namespace Sim::Internal {
void ResetMenus() {}
HMENU LoadMenuResource(HINSTANCE, LPCSTR) { return nullptr; }
}  // namespace Sim::Internal
