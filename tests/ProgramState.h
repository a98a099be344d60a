// The program's process-wide state as it is when the process starts, on a
// fresh simulated desktop, and as its start leaves it. ctest runs each test
// in a process of its own; this makes a test independent of the others when
// the binary runs them all.
#pragma once

#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "settings/SettingsDialog.h"
#include "shared/AppState.h"
#include "app/MainWindow.h"
#include "dialogs/SaverNotice.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "sim/SimDesktop.h"
#include "watch/Hold.h"
#include "watch/Watch.h"

inline void ResetProgramState() {
    Sim::Reset();
    Settings = {TopLeft, BottomRight, 3, 0};
    Active = 1;
    IconHidden = 0;
    Leaving = false;
    AppInstance = nullptr;
    TrayPopup = nullptr;
    DwellTicks = SaverLaunched = SaverSuppressed = 0;
    DisplayRequested = false;
    ScreenWidth = ScreenHeight = 0;
    TrayIcon = {};
    TrayIconShown = TrayIconOwed = VisitShowsIcon = TaskbarAwaited = TrayIconAsked = false;
    SaverNoticeGiven = false;
    PendingNowCorner = PendingNeverCorner = 0;
}

// What the window's creation leaves for the watcher, without the window: the
// tray record with its first tip and picture, and the icon in the tray if asked.
inline void LeaveAsStarted(HWND window, bool iconInTray) {
    AppInstance = Sim::Instance();
    FillTrayRecord(window);
    SetTrayTip("Dozwell Active");
    SetTrayImage(ActiveIcon);
    if (iconInTray) AddTrayIcon();
}
