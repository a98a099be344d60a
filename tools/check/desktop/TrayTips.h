// The tray icon's tip, read as Windows offers it: the accessible name of
// the notification area's button (Active Accessibility, which Windows
// bridges from UI Automation where the taskbar is drawn by it), or the
// tooltip that shows while the cursor rests on the icon. The probe's own
// tip tells which of the two works here.
#pragma once

#include "desktop/Dozwell.h"
#include "desktop/TrayPictures.h"

#include <optional>
#include <string>

struct TipWay {
    std::string unavailable{};  // why neither way reads the probe's tip; empty: one does
    bool byName = false;        // by the buttons' accessible names; else by the tooltip
    std::string way{};          // in words
};

// The way tips can be read here, tried on the probe's icon of VIEW.
TipWay FindTipWay(const TrayView& view);

// Dozwell's tip, read that way: by name, EXPECTED where it is among the
// buttons' names, else a name that begins with "Dozwell"; by the tooltip,
// its text. None when none is found.
std::optional<std::string> DozwellTip(const TipWay& way, const TrayView& view, const Dozwell& dozwell,
                                      const std::string& expected);
