// Display requests as `powercfg /requests` lists them, read by a request
// of the checker's own.
#pragma once

#include "judges/PowerRequests.h"
#include "win32/Platform.h"

#include <string>

// Why powercfg cannot be asked here (not there, or no administrator rights);
// empty when it can.
std::string PowercfgUnavailable();

// Whether the process PROCESS holds a display request now, asked while the
// checker holds one of its own to read the answer by.
check::RequestAnswer DisplayRequestOf(HANDLE process);
