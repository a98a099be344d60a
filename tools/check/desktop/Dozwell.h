// The Dozwell under check, reached from outside as Windows and the user do:
// its process, its window, the messages of its menu, and the cursor.
#pragma once

#include "judges/Settings.h"
#include "restore/Things.h"
#include "win32/Platform.h"
// The menu's commands, the dialogs' templates and the tray icon's callback
// message, as Dozwell itself has them.
#include "res/ResourceIds.h"
#include "shared/WindowMessages.h"

#include <windows.h>

#include <string>
#include <vector>

using check::DozwellSettings;

struct Dozwell {
    HANDLE process = nullptr;
    DWORD id = 0;
    HWND window = nullptr;
    bool ending = false;  // the check ends it: its end is no crash
};

// Writes the settings key as Dozwell's Settings dialog does.
bool WriteSettings(const DozwellSettings& settings);

// Starts Dozwell and waits for its window; on failure WHY says what was
// seen. A start that Windows refuses stops the checker: no check can run.
// ARGUMENTS follow its quoted path on its command line.
bool StartDozwell(const Context& context, Dozwell& dozwell, std::string& why, const std::string& arguments = "");
class Group;
// What a check's own Dozwell starts on: SETTINGS in its key (those of a
// first start, unless given), the screen-saver flag on and the cursor at
// rest in the middle of the screen.
void PrepareRest(const DozwellSettings& settings = {});
// What PrepareRest changes.
std::vector<check::Planned> RestChanges();
// PrepareRest, and Dozwell started; if it does not start, every check of the
// group fails with what was seen.
bool StartAtRest(const Context& context, Group& group, Dozwell& dozwell, const DozwellSettings& settings = {},
                 const std::string& arguments = "");
// Dozwell started on what PrepareRest gave; the same on failure. From then
// on the group is guarded by GoneByItself.
bool StartPrepared(const Context& context, Group& group, Dozwell& dozwell, const std::string& arguments = "");
// How Dozwell went by itself: ended though the check did not end it, or
// behind a crash dialog, which is closed; empty while it runs, or when the
// check ends it.
std::string GoneByItself(const Context& context, Dozwell& dozwell);
bool Running(const Dozwell& dozwell);
// Waits for the process to end by itself; its exit code in CODE.
bool WaitForEnd(const Dozwell& dozwell, DWORD ms, DWORD& code);
// Ends it by Exit from its menu if it still runs, else by force; closes it.
void EndDozwell(Dozwell& dozwell);
// A menu command, as the menu sends it; returns once Dozwell has handled it.
bool SendCommand(const Dozwell& dozwell, WORD command);
bool PostCommand(const Dozwell& dozwell, WORD command);

POINT NowCornerPoint();    // top left
POINT NeverCornerPoint();  // bottom right
POINT MiddlePoint();
// The pixel of CORNER of the screen, moved INWARD_X and INWARD_Y pixels in
// from its edges.
POINT InCorner(int corner, int inwardX = 0, int inwardY = 0);
