// Placeholder until the dialog manager lands.
#include "Internal.h"

namespace Sim::Internal {
void ResetDialogs() {}
LRESULT DialogMessage(SimWindow& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return dialog.dialogProc(dialog.handle, message, wParam, lParam);
}
}  // namespace Sim::Internal
