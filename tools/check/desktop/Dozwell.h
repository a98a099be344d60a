// The Dozwell under check, reached from outside as Windows and the user do:
// its process, its window, the messages of its menu, and the cursor.
#pragma once

#include "restore/Things.h"
#include "win32/Platform.h"
// The menu's commands, the dialogs' templates and the tray icon's callback
// message, as Dozwell itself has them.
#include "res/ResourceIds.h"
#include "shared/WindowMessages.h"

#include <windows.h>

#include <string>
#include <vector>

// Corner numbers as the settings key stores them.
enum Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, NoCorner = -1 };

struct DozwellSettings {
    int now = TopLeft;
    int never = BottomRight;
    int cornerSize = 3;
    int launchStart = 0;
};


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
bool StartDozwell(const Context& context, Dozwell& dozwell, std::string& why);
class Group;
// What a check's own Dozwell starts on: the settings a first start has,
// the screen-saver flag on and the cursor at rest in the middle of the screen.
void PrepareRest();
// What PrepareRest changes.
std::vector<check::Planned> RestChanges();
// PrepareRest, and Dozwell started; if it does not start, every check of the
// group fails with what was seen.
bool StartAtRest(const Context& context, Group& group, Dozwell& dozwell);
// Dozwell started on what PrepareRest gave; the same on failure. From then
// on the group is guarded by GoneByItself.
bool StartPrepared(const Context& context, Group& group, Dozwell& dozwell);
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
