// Dozwell's tray icon as the screen shows it, beside probe icons of the
// checker's own that show Dozwell's own pictures, loaded from Dozwell.exe.
// Icons are placed on the screen by Shell_NotifyIconGetRect where it finds
// the checker's icons; else by Wine's tray, whose explorer shows each icon
// as a window of its own.
#pragma once

#include "desktop/Dozwell.h"
#include "judges/Tray.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The icon windows of Wine's tray now; none elsewhere.
std::vector<HWND> WineTrayIcons();

struct TrayView {
    bool byRect = false;                 // placed by Shell_NotifyIconGetRect; else by Wine's tray
    std::vector<HWND> others{};          // Wine's icon windows that are not Dozwell's
    std::vector<HWND> probeIcons{};      // Wine's windows of the probe's icons
    HWND probe = nullptr;                // the probe's window, with icons 1 and 2
    HMODULE exe = nullptr;               // Dozwell.exe, loaded as data for its pictures
    check::ProbePictures seen{};
    std::string unavailable{};           // why Dozwell's pictures cannot be told here
};

// The probe's icons shown and looked at, once Dozwell's icon is in the
// tray (it is waited for up to 3 s); OTHERS, Wine's icon windows before
// Dozwell started.
TrayView OpenTrayView(const Context& context, const Dozwell& dozwell, const std::vector<HWND>& others);
// The probe's icons taken away again.
void CloseTrayView(TrayView& view);

// Where Dozwell's icon is on the screen; none when it is not found.
std::optional<RECT> DozwellIconRect(const TrayView& view, const Dozwell& dozwell);
// Where the probe's icon 1 is.
std::optional<RECT> ProbeIconRect(const TrayView& view);

// Which of Dozwell's pictures its icon shows WHEN, once the screen shows
// it steadily; or, within MS, the first that differs from UNLIKE.
check::IconSeen LookAtIcon(const TrayView& view, const Dozwell& dozwell, const std::string& when,
                           const std::optional<std::string>& unlike = std::nullopt, DWORD ms = 1500);

// Whether Dozwell's icon is in the tray at all, by Shell_NotifyIconGetRect
// where it finds the checker's icons, else by Wine's tray, where a probe
// icon of the checker's own came as a window of its own and went again.
struct PresenceWay {
    std::string unavailable{};  // why neither way tells here; empty: one does
    bool byRect = false;
    std::vector<HWND> others{};  // Wine's icon windows before Dozwell started
};
// Measured before Dozwell starts.
PresenceWay FindPresenceWay();
bool DozwellIconThere(const PresenceWay& way, const Dozwell& dozwell);
