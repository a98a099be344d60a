// Whether a screen saver runs, and the checker's own ways to start and end one.
#pragma once

#include <string>

// SPI_GETSCREENSAVERRUNNING. ANSWERED is false when the call leaves its
// result untouched: then the system cannot tell.
bool ScreenSaverRunning(bool& answered);

// Empty when SPI_GETSCREENSAVERRUNNING writes its answer; else what was seen.
std::string RunningQueryUnavailable();

// Asks for the screen saver as Dozwell does, from a hidden window of the
// checker's (DefWindowProc, WM_SYSCOMMAND, SC_SCREENSAVE), and waits up to
// MS for it to run.
bool OwnRequestStartsScreenSaver(unsigned ms);

// Mouse input, as a user's hand would give; true once no screen saver runs.
bool InputEndsScreenSaver(unsigned ms);

// Closes a screen saver that input did not end.
void CloseScreenSaver();
