// Whether a screen saver runs, and the checker's own ways to start and end one.
#pragma once

#include "changes/Processes.h"

#include <string>

// SPI_GETSCREENSAVERRUNNING TRUE, or a screen saver's window shown on this
// desktop.
bool ScreenSaverRuns();

// Empty when SPI_GETSCREENSAVERRUNNING writes its answer; else what was seen.
std::string RunningQueryUnavailable();

// Input that does not move the cursor: Windows' idle time starts again.
void ZeroInput();

// Mouse input, as a user's hand would give; true once no screen saver runs.
bool InputEndsScreenSaver(unsigned ms);

// Closes a screen saver that input did not end.
void CloseScreenSaver();

// The screen saver SCR started by the checker itself, as Windows starts one
// (with /s), in the checker's job.
Started StartScreenSaver(const std::string& scr);
