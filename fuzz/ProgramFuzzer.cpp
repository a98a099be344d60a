// The whole program under a random user: the input becomes a timed script of
// what a user and the system do (ProgramScript.cpp), WinMain runs it on the
// simulated desktop, and what must hold is checked between every two
// messages and at the end (ProgramChecks.cpp). Every failure prints the
// script that broke it.
#include "ProgramChecks.h"
#include "ProgramScript.h"

#include "sim/SimDesktop.h"
#include "app/MainWindow.h"
#include "tests/ProgramState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetProgramState();
    const ProgramFuzz::Script script = ProgramFuzz::ReadScript(data, size);
    ProgramFuzz::Prepare(script);
    ProgramFuzz::ObserveRun(script);
    const int exitCode = WinMain(Sim::Instance(), nullptr, nullptr, SW_SHOWDEFAULT);
    ProgramFuzz::CheckEnd(exitCode);
    Sim::Reset();  // no scheduled action outlives the script it points into
    return 0;
}
