// The primary screen, the cursor, the screen saver and the process's odds and
// ends (command line, stock objects, string comparison).
#include "Internal.h"

#include <cctype>

namespace Sim {
namespace {

// These starting values are written out a second time in ResetScreen, so a default changed here
// must change there too, or the first test in a process sees another desktop than the ones that
// follow a reset.
int ScreenWidth = 640;
int ScreenHeight = 480;
POINT Cursor = {320, 240};
bool CursorQueryFails = false;
bool SaverActive = true;
bool SaverSwitchRefused = false;
int SaverStartCount = 0;
// The continuous part of the thread's execution state: what stays required
// until the next call with ES_CONTINUOUS.
EXECUTION_STATE ContinuousState = 0;
std::string CommandLine = "Dozwell.exe";

// Handles the program may hold but never looks into.
int ArrowCursor;
int WhiteBrush;

std::string ActionLabel(UINT action) {
    switch (action) {
        case SPI_GETSCREENSAVEACTIVE: return "SPI_GETSCREENSAVEACTIVE";
        case SPI_SETSCREENSAVEACTIVE: return "SPI_SETSCREENSAVEACTIVE";
        default: return std::to_string(action);
    }
}

// Names the two flags it knows and joins them with " | ". Whatever bits remain are added as one
// hex number, so an unexpected flag still shows in the log. A value of 0 leaves the label empty
// and is written as "0".
std::string ExecutionStateLabel(EXECUTION_STATE flags) {
    std::string label;
    const auto add = [&label](const std::string& part) { label += (label.empty() ? "" : " | ") + part; };
    if (flags & ES_CONTINUOUS) add("ES_CONTINUOUS");
    if (flags & ES_DISPLAY_REQUIRED) add("ES_DISPLAY_REQUIRED");
    if (const EXECUTION_STATE rest = flags & ~(ES_CONTINUOUS | ES_DISPLAY_REQUIRED)) add(Internal::Hex(rest));
    return label.empty() ? "0" : label;
}

}  // namespace

void SetScreen(int width, int height) {
    ScreenWidth = width;
    ScreenHeight = height;
}

void MoveCursor(int x, int y) { Cursor = {x, y}; }
void FailCursorQuery(bool fail) { CursorQueryFails = fail; }
bool SaverFlag() { return SaverActive; }
void SetSaverFlag(bool on) { SaverActive = on; }
void RefuseSaverSwitch(bool refuse) { SaverSwitchRefused = refuse; }
// Looks only at the state kept from calls with ES_CONTINUOUS. A single call with
// ES_DISPLAY_REQUIRED alone never reaches ContinuousState and so does not count here.
bool DisplayKeptOn() { return (ContinuousState & ES_DISPLAY_REQUIRED) != 0; }
int SaverStarts() { return SaverStartCount; }
void SetCommandLine(const std::string& line) { CommandLine = line; }

namespace Internal {

void ResetScreen() {
    ScreenWidth = 640;
    ScreenHeight = 480;
    Cursor = {320, 240};
    CursorQueryFails = false;
    SaverActive = true;
    SaverSwitchRefused = false;
    SaverStartCount = 0;
    ContinuousState = 0;
    CommandLine = "Dozwell.exe";
}

void StartScreenSaver() { ++SaverStartCount; }

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: SIM_LOG("GetSystemMetrics(SM_CXSCREEN)"); return Sim::ScreenWidth;
        case SM_CYSCREEN: SIM_LOG("GetSystemMetrics(SM_CYSCREEN)"); return Sim::ScreenHeight;
        // An unknown index is not an error: it is logged by number and answered with 0, which is
        // also what Windows returns on failure.
        default: SIM_LOG("GetSystemMetrics(" + std::to_string(index) + ")"); return 0;
    }
}

BOOL WINAPI GetCursorPos(POINT* point) {
    SIM_LOG("GetCursorPos()");
    // On failure the caller's point is left as it was, so a caller that ignores the result goes on
    // with its old coordinates.
    if (Sim::CursorQueryFails || point == nullptr) return FALSE;
    *point = Sim::Cursor;
    return TRUE;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
    SIM_LOG("SystemParametersInfoA(" + Sim::ActionLabel(action) + ", " + std::to_string(uiParam) + ", " +
            (pvParam ? "pointer" : "NULL") + ", " + std::to_string(winIni) + ")");
    if (action == SPI_GETSCREENSAVEACTIVE) {
        if (pvParam == nullptr) return FALSE;
        *static_cast<BOOL*>(pvParam) = Sim::SaverActive ? TRUE : FALSE;
        return TRUE;
    }
    // Actions other than the two known ones fail here as well. A refused switch leaves SaverActive
    // unchanged, so SaverFlag still reports the earlier state.
    if (action != SPI_SETSCREENSAVEACTIVE || Sim::SaverSwitchRefused) return FALSE;
    Sim::SaverActive = uiParam != 0;
    return TRUE;
}

// Returns the state before the call, continuous bit included.
EXECUTION_STATE WINAPI SetThreadExecutionState(EXECUTION_STATE flags) {
    SIM_LOG("SetThreadExecutionState(" + Sim::ExecutionStateLabel(flags) + ")");
    // The continuous bit is added so that the result is never 0, which callers of the real
    // function read as failure.
    const EXECUTION_STATE previous = ES_CONTINUOUS | Sim::ContinuousState;
    // A continuous call replaces the kept flags instead of adding to them: ES_CONTINUOUS alone
    // therefore stores 0 and releases the display. Without ES_CONTINUOUS nothing is kept. The bit
    // itself is stripped before storing and put back in the return value.
    if (flags & ES_CONTINUOUS) Sim::ContinuousState = flags & ~ES_CONTINUOUS;
    return previous;
}

UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
    static const char Folder[] = "C:\\windows\\system32";
    SIM_LOG("GetSystemDirectoryA(" + std::string(buffer ? "buffer" : "NULL") + ", " + std::to_string(size) + ")");
    // sizeof counts the terminating zero: the path has 19 characters, so Folder takes 20 bytes. A
    // size of 19 writes nothing and returns 20, the space needed; a size of 20 copies everything
    // and returns 19, the length without the zero. A caller tells the two apart by comparing the
    // result with its size.
    if (buffer == nullptr || size < sizeof Folder) return sizeof Folder;
    for (UINT i = 0; i < sizeof Folder; ++i) buffer[i] = Folder[i];
    return sizeof Folder - 1;
}

LPSTR WINAPI GetCommandLineA(void) {
    SIM_LOG("GetCommandLineA()");
    // The pointer leads into CommandLine itself, so it holds only until SetCommandLine or
    // ResetScreen assigns a new text.
    return Sim::CommandLine.data();
}

HGDIOBJ WINAPI GetStockObject(int object) {
    SIM_LOG("GetStockObject(" + std::string(object == WHITE_BRUSH ? "WHITE_BRUSH" : std::to_string(object)) + ")");
    return object == WHITE_BRUSH ? &Sim::WhiteBrush : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    const bool arrow = instance == nullptr && name == IDC_ARROW;
    SIM_LOG("LoadCursorA(" + InstanceLabel(instance) + ", " + (arrow ? "IDC_ARROW" : ResourceLabel(name)) + ")");
    // The handle is just the address of a static variable: unique and not null, which is enough
    // for a program that only passes it on.
    return arrow ? reinterpret_cast<HCURSOR>(&Sim::ArrowCursor) : nullptr;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    SIM_LOG("lstrcmpiA(" + Quoted(a) + ", " + Quoted(b) + ")");
    for (;; ++a, ++b) {
        // The cast matters for characters above 127: where char is signed they would be negative,
        // and tolower is undefined for those. Both strings must be non-null, since the loop reads
        // them directly.
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // The terminating zero takes part in the comparison, so a prefix sorts first: "ab" against
        // "ABC" compares 0 with 'c' and gives -1.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}
