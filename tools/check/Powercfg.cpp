/*
 * Asks powercfg whether a program holds a display request, by running it, parsing what it prints
 * and looking for the program's device path. PowercfgUnavailable belongs first: it tells whether
 * powercfg is there and may be asked, which DisplayRequestOf does not test itself.
 */
#include "Powercfg.h"

#include "PowerRequests.h"

std::string PowercfgUnavailable(const Context& context) {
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
    return why + UnderWine(context);
}

Request DisplayRequestOf(const std::string& exe, std::string& why) {
    DWORD code = 0;
    const auto output = RunCaptured("\"" + NativeSystemFile("powercfg.exe") + "\" /requests", 15000, code);
    if (!output) {
        why = "powercfg /requests did not run to its end within 15 s";
        return Request::Unknown;
    }
    if (code != 0) {
        why = Format("powercfg /requests ended with exit code %lu", code);
        return Request::Unknown;
    }
    const check::PowerRequests requests = check::ParsePowerRequests(*output);
    // A section without requests is still in the map, so a missing one means unexpected output,
    // not that nothing is held.
    if (requests.count("DISPLAY") == 0) {
        why = "powercfg /requests printed no DISPLAY section";
        return Request::Unknown;
    }
    char drive[3] = {exe.empty() ? '\0' : exe[0], ':', '\0'};
    char device[MAX_PATH] = {};
    // QueryDosDevice takes "C:" without a backslash. A UNC path skips this, and DevicePath needs
    // no device for it.
    if (exe.size() > 2 && exe[1] == ':') QueryDosDeviceA(drive, device, MAX_PATH);
    const std::string image = check::DevicePath(exe, device);
    if (image.empty()) {
        why = "the device path of " + exe + " is not known";
        return Request::Unknown;
    }
    return check::HasProcessRequest(requests, "DISPLAY", image) ? Request::Held : Request::NotHeld;
}
