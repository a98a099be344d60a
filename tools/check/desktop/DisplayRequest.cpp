/*
 * Asks powercfg for the power requests in force and looks for PROCESS among them.
 * PowercfgUnavailable should have answered empty before DisplayRequestOf is called, as that
 * function does not test for the file or the rights itself.
 */
#include "desktop/DisplayRequest.h"

#include "changes/Processes.h"

std::string PowercfgUnavailable() {
    const std::string powercfg = NativeSystemFile("powercfg.exe");
    const bool there = FileExists(powercfg);
    const bool elevated = IsElevated();
    if (there && elevated) return {};
    std::string why;
    if (!there) why = "there is no " + powercfg;
    if (!elevated)
        why += std::string(why.empty() ? "" : ", and ") +
               "powercfg /requests needs administrator rights, which this checker does not have (its token is not "
               "elevated); run it from an administrator's prompt for these checks";
    return why;
}

check::RequestAnswer DisplayRequestOf(HANDLE process) {
    const std::string own = NativeImage(GetCurrentProcess());
    const std::string image = NativeImage(process);
    // ES_CONTINUOUS keeps the request in force until it is cleared, so it still stands while
    // powercfg runs.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    DWORD code = 0;
    const auto output = RunCaptured("\"" + NativeSystemFile("powercfg.exe") + "\" /requests", 15000, code);
    // Dropped before the answer is judged, so that no return below leaves the display held on.
    SetThreadExecutionState(ES_CONTINUOUS);
    if (!output) return {check::Request::Unknown, "powercfg /requests did not run to its end within 15 s"};
    if (code != 0) return {check::Request::Unknown, Format("powercfg /requests ended with exit code %lu", code)};
    // A console program's output comes in the OEM code page.
    return check::FindDisplayRequest(Utf8(*output, CP_OEMCP), own, image);
}
