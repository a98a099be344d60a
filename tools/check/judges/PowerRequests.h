// What `powercfg /requests` prints: blocks such as "DISPLAY:" and
// "SYSTEM:", each with its requests ("[PROCESS] \Device\...\x.exe", maybe
// followed by a line of reason) or "None.", the names and words in the
// language of the system. Pure, so it is tested anywhere.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct PowerRequest {
    std::string kind;  // PROCESS, SERVICE, DRIVER, ... (or their translation)
    std::string name;  // for a process, its image as a native path
    std::vector<std::string> details;
};

// By section name as printed, translated or not.
using PowerRequests = std::map<std::string, std::vector<PowerRequest>>;

// A section starts a block of lines and ends with a colon; text in UTF-8.
PowerRequests ParsePowerRequests(std::string_view output);

enum class Request { Held, NotHeld, Unknown };

struct RequestAnswer {
    Request request = Request::Unknown;
    std::string why;  // for Unknown
};

// Whether the image IMAGE holds a display request, read from an answer
// given while the checker itself held one (ES_DISPLAY_REQUIRED) for its
// own image OWN: the sections that list OWN are the display's, whatever
// their names; without OWN in the answer it cannot be read. Images are
// native paths (\Device\HarddiskVolume3\...), compared without ASCII case.
RequestAnswer FindDisplayRequest(std::string_view output, std::string_view own, std::string_view image);

}  // namespace check
