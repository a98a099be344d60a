// The program's process-wide state as it is when the process starts, on a
// fresh simulated desktop. ctest runs each test in a process of its own; this
// makes a test independent of the others when the binary runs them all.
#pragma once

#include "sim/SimDesktop.h"
#include "settings/Settings.h"
#include "settings/SettingsDialog.h"
#include "shell/SaverNotice.h"
#include "shell/Startup.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "watch/Watch.h"

inline void ResetProgramState() {
    Sim::Reset();
    Settings = {TopLeft, BottomRight, 3, 0};
    Active = 1;
    IconHidden = 0;
    Leaving = false;
    IconOwed = false;
    AppInstance = nullptr;
    TrayPopup = nullptr;
    DwellTicks = SaverLaunched = SaverSuppressed = DisplayRequested = VisitIconAdded = 0;
    ScreenWidth = ScreenHeight = 0;
    TrayIcon = {};
    TrayIconShown = 0;
    SaverNoticeGiven = 0;
    PendingNowCorner = PendingNeverCorner = 0;
}
