#include "watch/Hold.h"

#include "platform/Win32.h"

std::int32_t SaverSuppressed = 0;
bool DisplayRequested = false;

// The last 0: the user's profile is not written, and no change is broadcast.
void TakeHold() {
    if (SaverSuppressed == 0) {
        SaverSuppressed = 1;
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    }
    // The flag alone does not stop the display's own power-off timer.
    if (!DisplayRequested) {
        DisplayRequested = true;
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    }
}

void EndDisplayRequest() {
    if (!DisplayRequested) return;
    DisplayRequested = false;
    SetThreadExecutionState(ES_CONTINUOUS);
}

// A refused switch-on keeps the flag owed; the next tick in neither corner asks again.
void ReleaseHold() {
    if (SaverSuppressed == 1 && SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0)) SaverSuppressed = 0;
    EndDisplayRequest();
}

void ReleaseHoldAtExit() {
    const bool held = SaverSuppressed == 1;
    ReleaseHold();
    // Wine's display driver sends the switch-on to the X server later, and it
    // dies unsent with the process; reading the flag back waits until it is out.
    BOOL active;
    if (held) SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
}
