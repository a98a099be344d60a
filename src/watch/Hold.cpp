#include "watch/Hold.h"

#include "platform/Win32.h"

std::int32_t SaverSuppressed = 0;
std::int32_t DisplayRequested = 0;

// The last 0: the user's profile is not written, and no change is broadcast.
void TakeHold() {
    if (SaverSuppressed == 0) {
        SaverSuppressed = 1;
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    }
    // The flag alone does not stop the display's own power-off timer.
    if (DisplayRequested == 0) {
        DisplayRequested = 1;
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    }
}

void GiveDisplayBack() {
    if (DisplayRequested == 0) return;
    DisplayRequested = 0;
    SetThreadExecutionState(ES_CONTINUOUS);
}

// A refused switch-on keeps the flag owed; the next tick in neither corner asks again.
void GiveHoldBack() {
    if (SaverSuppressed == 1 && SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0)) SaverSuppressed = 0;
    GiveDisplayBack();
}

void GiveHoldBackAtEnd() {
    const bool held = SaverSuppressed == 1;
    GiveHoldBack();
    // Wine's display driver sends the switch-on to the X server later, and it
    // dies unsent with the process; reading the flag back waits until it is out.
    BOOL active;
    if (held) SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
}
