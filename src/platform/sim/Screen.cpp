// The primary screen, the cursor, the screen saver and the process's odds and
// ends (command line, stock objects, string comparison).
#include "Internal.h"

#include <cctype>

namespace Sim {
namespace {

// ResetScreen repeats these starting values, so a default changed here must be changed there as
// well.
int ScreenWidth = 640;
int ScreenHeight = 480;
POINT Cursor = {320, 240};
bool CursorQueryFails = false;
bool SaverActive = true;
int SaverStartCount = 0;
std::string CommandLine = "Dozwell.exe";

// Handles the program may hold but never looks into.
int ArrowCursor;
int WhiteBrush;

}  // namespace

void SetScreen(int width, int height) {
    ScreenWidth = width;
    ScreenHeight = height;
}

void MoveCursor(int x, int y) { Cursor = {x, y}; }
void FailCursorQuery(bool fail) { CursorQueryFails = fail; }
bool SaverFlag() { return SaverActive; }
void SetSaverFlag(bool on) { SaverActive = on; }
int SaverStarts() { return SaverStartCount; }
void SetCommandLine(const std::string& line) { CommandLine = line; }

namespace Internal {

void ResetScreen() {
    ScreenWidth = 640;
    ScreenHeight = 480;
    Cursor = {320, 240};
    CursorQueryFails = false;
    SaverActive = true;
    SaverStartCount = 0;
    CommandLine = "Dozwell.exe";
}

// Only counts the request: the saver flag is neither consulted nor changed.
void StartScreenSaver() { ++SaverStartCount; }

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

// Each case logs for itself so that known metrics appear by name; an unknown index is logged as a
// number and yields 0.
int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: SIM_LOG("GetSystemMetrics(SM_CXSCREEN)"); return Sim::ScreenWidth;
        case SM_CYSCREEN: SIM_LOG("GetSystemMetrics(SM_CYSCREEN)"); return Sim::ScreenHeight;
        default: SIM_LOG("GetSystemMetrics(" + std::to_string(index) + ")"); return 0;
    }
}

BOOL WINAPI GetCursorPos(POINT* point) {
    SIM_LOG("GetCursorPos()");
    // On failure the caller's point keeps its old contents.
    if (Sim::CursorQueryFails || point == nullptr) return FALSE;
    *point = Sim::Cursor;
    return TRUE;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
    // Logged before the action is checked, so refused calls leave a trace too.
    SIM_LOG("SystemParametersInfoA(" +
            (action == SPI_SETSCREENSAVEACTIVE ? std::string("SPI_SETSCREENSAVEACTIVE") : std::to_string(action)) +
            ", " + std::to_string(uiParam) + ", " + (pvParam ? "pointer" : "NULL") + ", " + std::to_string(winIni) +
            ")");
    if (action != SPI_SETSCREENSAVEACTIVE) return FALSE;
    // Any nonzero uiParam switches the flag on; pvParam and winIni are only logged.
    Sim::SaverActive = uiParam != 0;
    return TRUE;
}

LPSTR WINAPI GetCommandLineA(void) {
    SIM_LOG("GetCommandLineA()");
    // Points into the string's own buffer, so SetCommandLine or ResetScreen may invalidate a
    // pointer obtained earlier.
    return Sim::CommandLine.data();
}

HGDIOBJ WINAPI GetStockObject(int object) {
    SIM_LOG("GetStockObject(" + std::string(object == WHITE_BRUSH ? "WHITE_BRUSH" : std::to_string(object)) + ")");
    // The variable's address serves as the handle, so repeated calls return the same one.
    return object == WHITE_BRUSH ? &Sim::WhiteBrush : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // IDC_ARROW is a resource number cast to a pointer, so it is compared by value and must not be
    // read as text.
    const bool arrow = instance == nullptr && name == IDC_ARROW;
    SIM_LOG("LoadCursorA(" + InstanceLabel(instance) + ", " + (arrow ? "IDC_ARROW" : ResourceLabel(name)) + ")");
    return arrow ? reinterpret_cast<HCURSOR>(&Sim::ArrowCursor) : nullptr;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    SIM_LOG("lstrcmpiA(" + Quoted(a) + ", " + Quoted(b) + ")");
    for (;; ++a, ++b) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined where char is signed.
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // The terminator takes part in the comparison: "ab" against "abc" meets 0 against 'c' and
        // gives -1. Since a mismatch returns before the end test, neither pointer runs past its
        // terminator.
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}
