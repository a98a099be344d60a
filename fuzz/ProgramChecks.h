// What must hold of the whole program whatever the user and the system do:
// checked between every two messages that its loops take, and at the end.
#pragma once

#include "ProgramScript.h"

namespace ProgramFuzz {

// Fresh checks for this script's run, watching every loop of the program.
void ObserveRun(const Script& script);
// WinMain has returned this.
void CheckEnd(int exitCode);

}  // namespace ProgramFuzz
