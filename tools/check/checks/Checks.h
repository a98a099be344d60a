// The checks, each part against a Dozwell of its own with its settings key
// written by the check. Each reports one verdict per check of its group,
// and says beside it what it changes, for the start-up text: the door
// changes nothing a part did not list.
#pragma once

#include "restore/Things.h"
#include "win32/Platform.h"

#include <string>
#include <vector>

void CheckStart(const Context& context);
void CheckMenu(const Context& context);
void CheckSettings(const Context& context);
void CheckTray(const Context& context);
void CheckWatchingOff(const Context& context);
void CheckNoShow(const Context& context);
void CheckLaunch(const Context& context);
void CheckAbout(const Context& context);
void CheckCornerSize(const Context& context);
void CheckDialogs(const Context& context);
void CheckSleepNow(const Context& context);
void CheckSleepNever(const Context& context);
void CheckHold(const Context& context);
void CheckTiming(const Context& context);
void CheckNoScreenSaver(const Context& context);
void CheckRestartManager(const Context& context);
void CheckExit(const Context& context);
void CheckCost(const Context& context);
void CheckSoak(const Context& context);
void CheckShellRestart(const Context& context);

std::vector<check::Planned> StartChanges(const Context& context);
std::vector<check::Planned> MenuChanges(const Context& context);
std::vector<check::Planned> SettingsChanges(const Context& context);
std::vector<check::Planned> TrayChanges(const Context& context);
std::vector<check::Planned> WatchingOffChanges(const Context& context);
std::vector<check::Planned> NoShowChanges(const Context& context);
std::vector<check::Planned> LaunchChanges(const Context& context);
std::vector<check::Planned> AboutChanges(const Context& context);
std::vector<check::Planned> CornerSizeChanges(const Context& context);
std::vector<check::Planned> DialogsChanges(const Context& context);
std::vector<check::Planned> SleepNowChanges(const Context& context);
std::vector<check::Planned> SleepNeverChanges(const Context& context);
std::vector<check::Planned> HoldChanges(const Context& context);
std::vector<check::Planned> TimingChanges(const Context& context);
std::vector<check::Planned> NoScreenSaverChanges(const Context& context);
std::vector<check::Planned> RestartManagerChanges(const Context& context);
std::vector<check::Planned> ExitChanges(const Context& context);
std::vector<check::Planned> CostChanges(const Context& context);
std::vector<check::Planned> SoakChanges(const Context& context);
std::vector<check::Planned> ShellRestartChanges(const Context& context);

// For the DPI check: this process declared per-monitor awareness v2 (or
// why not), and the hidden mode in which a copy of it declares nothing.
void DeclarePerMonitorV2();
int RunDpiControl();
// The cost check's controls: a process that waits on a one-second timer,
// and one that keeps a processor busy a quarter of the time.
int RunIdleProbe();
int RunBusyProbe();
