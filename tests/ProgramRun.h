// The whole program on the simulated desktop. A test schedules what the user
// and the shell do with Sim::At, then runs WinMain until the program ends;
// the actions run inside whatever loop is open at their time, as input would.
#pragma once

#include "ProgramState.h"
#include "StoredBytes.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "watch/Watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ProgramRun {

inline const std::string SettingsKey = "Software\\Vantorell\\Dozwell";

inline HWND MainWindow() { return Sim::FindWindowByClass("Dozwell"); }

// The shell reports a mouse event over the tray icon.
inline void TrayEvent(DWORD when, UINT mouseMessage, WORD highWord = 0, WPARAM iconId = 1) {
    Sim::At(when, [=] { PostMessageA(MainWindow(), TrayCallbackMessage, iconId, MAKELPARAM(mouseMessage, highWord)); });
}
inline void RightClick(DWORD when) { TrayEvent(when, WM_RBUTTONUP); }
inline void DoubleClick(DWORD when) { TrayEvent(when, WM_LBUTTONDBLCLK); }

// A right click on the icon, and 100 ms later a click on the item.
inline void MenuCommand(DWORD when, UINT id) {
    RightClick(when);
    Sim::At(when + 100, [=] { Sim::ChooseMenuItem(id); });
}

// Acts on the dialog on top at that moment.
inline void OnTopDialog(DWORD when, std::function<void(HWND)> action) {
    Sim::At(when, [action = std::move(action)] { action(Sim::TopDialog()); });
}
inline void ClickOnTop(DWORD when, int id) {
    OnTopDialog(when, [id](HWND dialog) { Sim::Click(dialog, id); });
}

// Closed from outside: the window is destroyed and the program ends.
inline void CloseProgram(DWORD when) {
    Sim::At(when, [] { PostMessageA(MainWindow(), WM_CLOSE, 0, 0); });
}

// Posted to the thread from outside; ends the loop with that code.
inline void QuitFromOutside(DWORD when, WPARAM code) {
    Sim::At(when, [=] { PostMessageA(nullptr, WM_QUIT, code, 0); });
}

// Windows' own record of the user's screen saver, as the Screen Saver Settings write it.
inline const std::string DesktopKey = "Control Panel\\Desktop";
inline const std::string DesktopPolicyKey = "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
inline std::vector<BYTE> Text(const std::string& text) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}
inline void ChooseScreenSaver() {
    Sim::SeedValue(DesktopKey, "SCRNSAVE.EXE", REG_SZ, Text("C:\\Windows\\system32\\scrnsave.scr"));
}

// The log from `from` until now, asked at any later moment; for a run whose
// end a test does not time, asked once the program has ended.
inline std::function<std::vector<std::string>()> CallsFrom(DWORD from) {
    auto start = std::make_shared<std::size_t>(SIZE_MAX);
    Sim::At(from, [start] { *start = Sim::Calls().size(); });
    return [start] {
        if (*start > Sim::Calls().size()) return std::vector<std::string>{};
        return std::vector<std::string>(Sim::Calls().begin() + static_cast<std::ptrdiff_t>(*start), Sim::Calls().end());
    };
}

// The part of the log written from `from` until `to`; the log itself stays whole.
inline void RecordCalls(DWORD from, DWORD to, std::vector<std::string>& calls) {
    Sim::At(to, [log = CallsFrom(from), &calls] { calls = log(); });
}

// Only the named functions.
inline std::vector<std::string> Named(const std::vector<std::string>& calls, const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (std::find(names.begin(), names.end(), call.substr(0, call.find('('))) != names.end()) kept.push_back(call);
    return kept;
}

// What the program itself did, without the message loop's own calls and the test's posts.
inline std::vector<std::string> ProgramCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('('));
        if (name != "GetMessageA" && name != "TranslateMessage" && name != "DispatchMessageA" && name != "PostMessageA")
            kept.push_back(call);
    }
    return kept;
}

inline std::vector<int> DialogTemplates() {
    std::vector<int> numbers;
    for (HWND dialog : Sim::OpenDialogs()) numbers.push_back(Sim::DialogTemplate(dialog));
    return numbers;
}

using Fields = std::array<std::int32_t, 4>;  // Now, Never, CornerSize, LaunchStart
inline Fields FieldsOf(const SettingsRecord& settings) {
    return {settings.NowCorner, settings.NeverCorner, settings.CornerSize, settings.LaunchStart};
}

// A key as a save leaves it.
inline void StoreSettings(const Fields& fields) {
    Sim::SeedValue(SettingsKey, "dummy", REG_NONE, Bytes(fields[1]));
    Sim::SeedValue(SettingsKey, "Never", REG_NONE, Bytes(fields[1]));
    Sim::SeedValue(SettingsKey, "Now", REG_NONE, Bytes(fields[0]));
    Sim::SeedValue(SettingsKey, "CornerSize", REG_NONE, Bytes(fields[2]));
    Sim::SeedValue(SettingsKey, "LaunchStart", REG_NONE, Bytes(fields[3]));
}

// The four fields as the key holds them, or none when one is missing or not 4 bytes of REG_NONE.
inline std::optional<Fields> StoredSettings() {
    Fields fields{};
    const char* names[] = {"Now", "Never", "CornerSize", "LaunchStart"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = Sim::ReadValue(SettingsKey, names[i]);
        if (!value || value->type != REG_NONE || value->data.size() != 4) return std::nullopt;
        fields[i] = FieldOf(value->data);
    }
    return fields;
}

// A fresh desktop and the program's state as at process start.
class ProgramFixture : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
};

// Runs the program until it ends; returns its exit code.
inline int RunProgram(const std::string& commandLine = "Dozwell.exe") {
    Sim::SetCommandLine(commandLine);
    return WinMain(Sim::Instance(), nullptr, nullptr, SW_SHOWDEFAULT);
}

}  // namespace ProgramRun
