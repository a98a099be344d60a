// Display requests as `powercfg /requests` lists them.
#pragma once

#include "Platform.h"

#include <string>

// Why powercfg cannot be asked here (not there, or no administrator rights);
// empty when it can.
std::string PowercfgUnavailable(const Context& context);

enum class Request { Held, NotHeld, Unknown };

// Whether EXE holds a display request now; WHY says what went wrong for Unknown.
Request DisplayRequestOf(const std::string& exe, std::string& why);
