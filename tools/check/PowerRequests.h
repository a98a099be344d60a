// What `powercfg /requests` prints: sections such as "DISPLAY:" and
// "SYSTEM:", each with its requests ("[PROCESS] \Device\...\x.exe", maybe
// followed by a line of reason) or "None.". Pure, so it is tested anywhere.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct PowerRequest {
    std::string kind;  // PROCESS, SERVICE, DRIVER, ...
    std::string name;  // for a process, its image as a device path
    std::vector<std::string> details;
};

using PowerRequests = std::map<std::string, std::vector<PowerRequest>>;

PowerRequests ParsePowerRequests(std::string_view output);

// The path under which powercfg names a process's image: "C:\dir\x.exe"
// with C: on "\Device\HarddiskVolume3" is "\Device\HarddiskVolume3\dir\x.exe";
// a UNC path "\\server\share\x.exe" is "\Device\Mup\server\share\x.exe".
// Empty when the path is neither.
std::string DevicePath(std::string_view dosPath, std::string_view driveDevice);

// Whether SECTION holds a process request for exactly that image (case
// ignored, as Windows compares paths).
bool HasProcessRequest(const PowerRequests& requests, std::string_view section, std::string_view devicePath);

}  // namespace check
