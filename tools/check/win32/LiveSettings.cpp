#include "win32/LiveSettings.h"

bool ScreenSaverFlag() {
    BOOL on = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
    return on != FALSE;
}

std::optional<bool> ScreenSaverLock(DWORD& error) {
    BOOL on = FALSE;
    if (SystemParametersInfoA(SPI_GETSCREENSAVESECURE, 0, &on, 0)) return on != FALSE;
    error = GetLastError();
    return std::nullopt;
}
