// The call log and the reset that ties the desktop's parts together.
#include "Internal.h"

#include <algorithm>
#include <cstdio>

namespace Sim {
namespace {

std::vector<std::string> CallLog;
bool CallLogOn = true;

}  // namespace

// Turns the log back on as well, so a run that switched it off does not silence the next one.
void Reset() {
    CallLog.clear();
    CallLogOn = true;
    Internal::ResetScreen();
    Internal::ResetShell();
    Internal::ResetRegistry();
    Internal::ResetMenus();
    Internal::ResetDialogs();
    Internal::ResetWindows();
}

// The reference follows the live log: later calls appear in it, and TakeCalls or Reset empties it.
const std::vector<std::string>& Calls() { return CallLog; }

// Swapping hands over the lines and leaves the log empty, so the next take holds only newer calls.
std::vector<std::string> TakeCalls() {
    std::vector<std::string> taken;
    taken.swap(CallLog);
    return taken;
}

std::vector<std::string> CallsNamed(const std::vector<std::string>& functions) {
    std::vector<std::string> kept;
    for (const std::string& call : CallLog) {
        // The name is what stands before the first bracket; a line without one is compared whole.
        const std::string name = call.substr(0, call.find('('));
        if (std::find(functions.begin(), functions.end(), name) != functions.end()) kept.push_back(call);
    }
    return kept;
}

// Lines already collected stay.
void SetCallLog(bool on) { CallLogOn = on; }

namespace Internal {

void Log(const std::string& line) {
    if (CallLogOn) CallLog.push_back(line);
}

bool Logging() { return CallLogOn; }

std::string Hex(std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Quoted(LPCSTR text) {
    if (text == nullptr) return "NULL";
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string InstanceLabel(HINSTANCE instance) {
    if (instance == nullptr) return "NULL";
    if (instance == Instance()) return "instance";
    return Hex(reinterpret_cast<std::uintptr_t>(instance));
}

std::string ResourceLabel(LPCSTR name) {
    // Must come before the pointer is read as text: a numeric name is no valid address. A null
    // name counts as number 0.
    if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return Quoted(name);
}

}  // namespace Internal
}  // namespace Sim
