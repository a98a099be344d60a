// Between two messages the program must be in a sane state, and what the
// message just handled did must fit what it was: a tick, a click or a key of
// the user's, an OK in the Settings dialog, the message after a start of the
// screen saver. Each check fails with the script, the message and its calls.
#include "ProgramChecks.h"

#include "FuzzCheck.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "shared/AppState.h"
#include "dialogs/SaverNotice.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "tests/StoredBytes.h"
#include "watch/Hold.h"
#include "watch/ScreenSaver.h"
#include "watch/Watch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace ProgramFuzz {
namespace {

const std::string SettingsKey = "Software\\Vantorell\\Dozwell";
// The values in the order a save writes them.
const char* const WriteOrder[] = {"dummy", "Never", "Now", "CornerSize", "LaunchStart"};
constexpr std::size_t StoredCount = 5;

constexpr UINT ButtonClick = 0x00F5;     // BM_CLICK: how the desktop hands a control the user's click
constexpr int StoppedExitCode = 0xDEAD;  // the desktop's code for a run stopped at its time limit
// The program ends at once when asked; a second is the slack allowed (more
// while a busy shell keeps its calls waiting).
constexpr DWORD EndBound = 1000;
constexpr DWORD TickPeriod = 1000;
// A busy shell keeps each refused call waiting this long: ticks come that much
// later then, for each tray call since the last tick began, and an end a few.
constexpr DWORD SlowCall = 4000;
constexpr DWORD SlowSlack = 5 * SlowCall;
// A taskbar late at start is waited for this long, from the start on: the
// desktop's time 0, before the program's first add.
constexpr DWORD TaskbarWait = 2 * 60 * 1000;

const char NoticeText[] =
    "Windows has no screen saver chosen, so the Sleep Now corner has nothing to start.\n"
    "Open the Screen Saver Settings now?";

// What a message found when it was taken.
struct Before {
    MSG msg;
    DWORD now;  // the desktop's time, from the start of the run
    std::int32_t active, dwell, launched, suppressed, displayRequested;
    SettingsRecord settings;
    bool flag;
    int starts;
    int notices;
    int pendingFailures;
    POINT cursor;
    int width, height;
    bool cursorFails, switchRefused, shellRefuses, saverChosen;
    int restarts;
    bool iconThere;  // our icon is in the tray
    // The program is on its way out: the session ended, "Error creating Shell
    // Icon" was shown, or it was told to end (Exit, WM_CLOSE).
    bool leaving;
    bool windowThere;  // not destroyed: a message to a destroyed window reaches nobody
    // The loops that run: a menu's among them, and the dialog whose own loop
    // takes this message (only that loop gives a dialog its keys).
    bool menuLoop;
    HWND loopDialog;
    HWND settingsShown, aboutShown;
    HWND aboutClosing;   // the About box that this message closes: OK, Enter, Esc, or a command to end it
    HWND aboutCloseBox;  // the About box whose close box this is
    // An OK for a Settings dialog: what the dialog showed.
    HWND okDialog;
    int checkedNow, checkedNever;  // the radio buttons' ids, 0 for none
    std::string sizeText;
    bool launchChecked;
    std::optional<Sim::RegValue> stored[StoredCount];
};

const Script* Running = nullptr;
Before Last;
bool Handling = false;  // Last's message has not been checked yet
bool StartedUp = false;
DWORD StartedAt = 0;  // when the main loop first asked for a message
int StartsThisVisit = 0;
int RestartsBeforeVisit = 0;  // unheard shell restarts up to the visit's start
// A hidden icon whose delete the shell refused may still be there, with the
// last visit's picture; the program cannot tell it from one the shell lost.
bool HiddenIconLeft = false;
std::optional<DWORD> LastTick;
int TrayCallsSinceTick = 0;  // by every message since the last tick began, its own included
bool ErrorBoxClosed = false;
// No taskbar has taken the permanent icon since the start: the sign-in's is
// awaited. Any message's ask may end the wait: a tick's, a notice's, the
// Active command's.
bool Owed = false;
// With "-noshow": the present visit has shown its picture, so its icon is due.
bool VisitDue = false;
// The shell lost the icon without a notice that reached the program, which
// has asked the shell nothing since: it cannot know.
bool LossUnknown = false;
int LossesSeen = 0;
// Ticks in a row that ended with the icon due, known to be missing, and
// the shell taking calls, without the icon in the tray.
int TicksWithoutIcon = 0;
bool GaveUpSeen = false;  // the box after two minutes without a taskbar
// Exit was chosen, or the window closed from outside: the program ends.
bool Ending = false;

// What the program must have done, worked out from what the script did:
// active ticks in the Sleep Now corner since the last one in neither corner;
// whether the display is to be kept on; the permanent icon's picture, and
// whether the shell has taken every call since that picture was last shown.
int NowTicks = 0;
bool DisplayExpected = false;
int ExpectedPicture = ActiveIcon;
bool IconKnown = false;
// A restart took the permanent icon, and it has not been in the tray since.
bool IconLost = false;
int RestartsSeen = 0;
// The About box whose close box asked for its end, which is on its way.
HWND CloseOwed = nullptr;
std::vector<HWND> DialogsSeen;

std::string Describe(const MSG& msg) {
    char text[160];
    std::snprintf(text, sizeof text, "message 0x%X to %s (wParam 0x%llX, lParam 0x%llX)", msg.message,
                  Sim::Label(msg.hwnd).c_str(), static_cast<unsigned long long>(msg.wParam),
                  static_cast<unsigned long long>(msg.lParam));
    return text;
}

DWORD TickSlack(DWORD at) { return at <= Scripted.slowUntil + SlowSlack ? SlowSlack : 0; }
// How late the next tick may be at AT: a restarting busy shell's notices may
// each keep the program waiting as long as a tick's own calls do.
DWORD TickLateBy(DWORD at) {
    return at <= Scripted.slowUntil + SlowSlack ? SlowCall * static_cast<DWORD>(TrayCallsSinceTick) : 0;
}

int Count(const std::vector<std::string>& calls, const char* prefix) {
    int count = 0;
    for (const std::string& call : calls) count += StartsWith(call, prefix) ? 1 : 0;
    return count;
}

int CountStarts(const std::vector<std::string>& calls) {
    int count = 0;
    for (const std::string& call : calls)
        count += StartsWith(call, "DefWindowProcA(") && call.find("WM_SYSCOMMAND, SC_SCREENSAVE") != std::string::npos;
    return count;
}

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

// The program's window, also once it is destroyed.
HWND Window = nullptr;

HWND MainWindow() {
    if (Window == nullptr) Window = Sim::FindWindowByClass("Dozwell");
    return Window;
}

std::optional<Sim::TrayEntry> OurIcon() {
    const HWND window = MainWindow();
    for (const Sim::TrayEntry& entry : Sim::TrayIcons())
        if (window != nullptr && entry.window == window && entry.id == 1) return entry;
    return std::nullopt;
}

int Boxes(const char* caption) {
    int count = 0;
    for (const Sim::MessageBoxRecord& box : Sim::MessageBoxes()) count += box.caption == caption ? 1 : 0;
    return count;
}

int YesAnswers() {
    int count = 0;
    for (const Sim::MessageBoxRecord& box : Sim::MessageBoxes())
        count += box.caption == "Dozwell" && !box.open && box.answer == IDYES ? 1 : 0;
    return count;
}

bool Apart(Corner a, Corner b) { return a != b || a < TopLeft || a > BottomRight; }

bool SameSettings(const SettingsRecord& a, const SettingsRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The dialogs of this template on the screen: an ended one may linger unseen
// until its loop resumes.
std::vector<HWND> ShownDialogs(int dialogTemplate) {
    std::vector<HWND> shown;
    for (HWND dialog : Sim::OpenDialogs())
        if (Sim::DialogTemplate(dialog) == dialogTemplate && Sim::IsVisible(dialog)) shown.push_back(dialog);
    return shown;
}

// The Settings dialog that this message is an OK for: a click on its OK
// button, or Enter on it.
HWND OkTarget(const MSG& msg) {
    for (HWND dialog : Sim::OpenDialogs()) {
        if (Sim::DialogTemplate(dialog) != SettingsDialog) continue;
        if (msg.message == ButtonClick && msg.hwnd == Sim::Control(dialog, IDOK)) return dialog;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == dialog) return dialog;
    }
    return nullptr;
}

int CheckedIn(HWND dialog, int base) {
    for (int id = base + NoCorner; id <= base + BottomRight; ++id)
        if (Sim::IsChecked(dialog, id)) return id;
    return 0;
}

// ---- Whatever the message was ------------------------------------------------------------------

void CheckState() {
    Check(DwellTicks >= 0 && DwellTicks <= 2, "DwellTicks outside 0 to 2");
    Check(SaverLaunched == (DwellTicks == 2 ? 1 : 0), "SaverLaunched is not 1 exactly when DwellTicks is 2");
    Check(SaverSuppressed == 0 || SaverSuppressed == 1, "SaverSuppressed outside 0 and 1");
    // The flag starts on and only the program switches it.
    Check(Sim::SaverFlag() || SaverSuppressed == 1, "the screen-saver flag is off while the program does not hold it");
    Check(Scripted.switchEverRefused || Sim::SaverFlag() == (SaverSuppressed == 0),
          "the screen-saver flag disagrees with SaverSuppressed although Windows never refused it");
    Check(Sim::DisplayKeptOn() == DisplayRequested, "the display request disagrees with DisplayRequested");
    if (Scripted.sessionEnded) DisplayExpected = false;
    Check(Sim::DisplayKeptOn() == DisplayExpected,
          "the display is kept on though the last tick with watching on did not find the cursor in the Sleep Never "
          "corner, or the other way round");
    if (Scripted.sessionEnded) {
        // Nothing is left to ask again for a flag that Windows refused then.
        Check(
            !Sim::DisplayKeptOn() && (Sim::SaverFlag() || (Scripted.switchRefusedAtSessionEnd && SaverSuppressed == 1)),
            "something is still held after the session's end");
        Check(Scripted.shellRefusedAtSessionEnd || !OurIcon(), "an icon is still shown after the session's end");
    }

    const std::vector<HWND> settingsShown = ShownDialogs(SettingsDialog);
    for (HWND dialog : settingsShown)
        for (Corner corner = TopLeft; corner <= BottomRight; ++corner)
            Check(!(Sim::IsChecked(dialog, NowRadioBase + corner) && Sim::IsChecked(dialog, NeverRadioBase + corner)),
                  "the Settings dialog shows one corner for both Sleep Now and Sleep Never");
    Check(settingsShown.size() <= 1, "two Settings dialogs are open");
    Check(ShownDialogs(AboutDialog).size() <= 1, "two About boxes are open");
    Check(Boxes("Error") == 0 || GaveUpSeen, "the error box came before two minutes without a taskbar");
    // Only the box of a taskbar that never came may open over the notice.
    Check(Sim::OpenMessageBoxes() <= (GaveUpSeen ? 2 : 1), "two message boxes are open");
    Check(Boxes("Dozwell") <= 1, "the screen-saver notice was given twice in one run");
    Check(static_cast<int>(Sim::ShellRuns().size()) <= YesAnswers(), "something was started without a Yes");
    Check(Sim::OpenKeyHandles() == 0, "a registry key is left open between two messages");

    Check(Active == 0 || Active == 1, "Active outside 0 and 1");
    Check(IconHidden == (Running->hidden ? 1 : 0), "IconHidden does not follow the command line");
    Check(IconHidden == 0 || Active == 1, "watching was switched off without a permanent icon");
    Check(std::strcmp(TrayIcon.szTip, Active == 1 ? "Dozwell Active" : "Dozwell Inactive") == 0,
          "the tip does not say whether the corners are watched");
    if (Sim::OpenMenu() != nullptr)
        Check(Sim::MenuItemChecked(TrayPopup, CmdActive) == (Active == 1),
              "the open menu's check mark does not say whether the corners are watched");
    Check(Apart(Settings.NowCorner, Settings.NeverCorner), "Sleep Now and Sleep Never share a corner");
}

// ---- A tick ---------------------------------------------------------------------------------------

enum class Path { Inactive, NoPosition, Now, Never, Neither };

// A corner is the size-by-size square in that corner of the primary screen,
// its bands unbounded outwards; only 0 to 3 are corners.
bool InCorner(Corner corner, POINT at, int width, int height, std::int32_t size) {
    const std::int64_t x = at.x, y = at.y;
    const bool left = x < size, top = y < size;
    const bool right = x >= std::int64_t{width} - size, bottom = y >= std::int64_t{height} - size;
    return (corner == TopLeft && left && top) || (corner == TopRight && right && top) ||
           (corner == BottomLeft && left && bottom) || (corner == BottomRight && right && bottom);
}

Path PathOf(const Before& tick) {
    if (tick.active == 0) return Path::Inactive;
    if (tick.cursorFails) return Path::NoPosition;
    const SettingsRecord& s = tick.settings;
    if (InCorner(s.NowCorner, tick.cursor, tick.width, tick.height, s.CornerSize)) return Path::Now;
    if (InCorner(s.NeverCorner, tick.cursor, tick.width, tick.height, s.CornerSize)) return Path::Never;
    return Path::Neither;
}

bool CheckWatch(const std::vector<std::string>& calls);

// No taskbar took the icon in two minutes: everything a visit took is given
// back, and the box says so in front of the user's windows.
void CheckGaveUp() {
    GaveUpSeen = true;
    Check(Boxes("Error") == 1, "no taskbar in two minutes, and no box");
    const std::vector<Sim::MessageBoxRecord> boxes = Sim::MessageBoxes();
    const Sim::MessageBoxRecord& box = boxes.back();
    Check(box.owner == MainWindow() && box.text == "Error creating Shell Icon" && box.caption == "Error" &&
              box.type == (MB_ICONWARNING | MB_OK | MB_SETFOREGROUND | MB_TOPMOST),
          "the box of a taskbar that never came is not the one in front");
    Check(DisplayRequested == 0 && !Sim::DisplayKeptOn() && (SaverSuppressed == 0 || Last.switchRefused),
          "something a visit took is still held when the program gives up on the taskbar");
    DisplayExpected = false;
}

// A tick asks the shell for the icon twice at most, as a busy shell keeps
// each call waiting; with watching off too, as the icon is kept then. While
// the sign-in's taskbar is awaited, every tick asks for the icon, until two
// minutes after the start: that tick gives up, with its one delete.
void CheckTrayCalls(const std::vector<std::string>& calls, bool givesUp) {
    const Before& b = Last;
    const int asks = Count(calls, "Shell_NotifyIconA(NIM_ADD") + Count(calls, "Shell_NotifyIconA(NIM_MODIFY");
    Check(asks <= 2, "a tick asked the shell for the icon more than twice");
    if (givesUp) {
        Check(Count(calls, "Shell_NotifyIconA(") == 1 && Count(calls, "Shell_NotifyIconA(NIM_DELETE") == 1,
              "the tick that gave up on the taskbar made other tray calls than the delete of a late icon");
        CheckGaveUp();
        return;
    }
    if (!Running->hidden && b.active == 0)
        Check(asks >= 1, "a tick with watching off did not keep the icon in the tray");
    if (!Owed) return;
    Check(Count(calls, "Shell_NotifyIconA(NIM_ADD") == 1, "a tick did not ask for the icon that the taskbar owes");
    if (!b.shellRefuses)
        Check(OurIcon().has_value(), "the owed icon is not in the tray, though the shell took the tick's calls");
}

// Whenever the icon is due (the permanent one, or a "-noshow" visit's), the
// program knows it is not there, and the shell takes calls, the icon comes
// within two ticks.
void CheckIconComes() {
    const Before& b = Last;
    const bool due = !Running->hidden || VisitDue;
    const bool taking = !b.shellRefuses && !Scripted.shellRefuses && Scripted.restarts == b.restarts;
    if (!due || LossUnknown || !taking || OurIcon()) {
        TicksWithoutIcon = 0;
        return;
    }
    ++TicksWithoutIcon;
    Check(TicksWithoutIcon < 2, "the icon is due and the shell takes calls, but two ticks brought no icon");
}

// Returns whether the tick showed the icon's picture as it stands.
bool CheckTick(const std::vector<std::string>& calls) {
    const Before& b = Last;
    Check(b.now <= (LastTick ? *LastTick : StartedAt) + TickPeriod + TickLateBy(b.now),
          "more than a second between two ticks");
    LastTick = b.now;
    TrayCallsSinceTick = Count(calls, "Shell_NotifyIconA(");
    if (b.leaving) {
        Check(calls.empty(), "a tick did something while the program is on its way out");
        return false;
    }
    // A tick that gives up on the sign-in's taskbar watches nothing, and gives
    // back what a corner took. With watching off a tick shows the icon as it stands.
    const bool givesUp = Owed && b.now >= TaskbarWait;
    const bool shown = !givesUp && (CheckWatch(calls) || b.active == 0);
    CheckTrayCalls(calls, givesUp);
    if (!GaveUpSeen) CheckIconComes();
    return shown;
}

// The watcher's part of a tick. Returns whether it showed the icon's picture:
// every tick in neither corner does, and the first of a visit.
bool CheckWatch(const std::vector<std::string>& tickCalls) {
    const Before& b = Last;
    // The tray calls are the tray's to check (CheckTrayCalls), and an owed
    // icon's add may follow a tick that called for no picture.
    std::vector<std::string> calls;
    for (const std::string& call : tickCalls)
        if (!StartsWith(call, "Shell_NotifyIconA(") && !StartsWith(call, "GetTickCount(")) calls.push_back(call);
    const Path path = PathOf(b);
    const int nowTicksBefore = NowTicks;
    const bool displayBefore = DisplayExpected;
    if (path != Path::Inactive) DisplayExpected = path == Path::Never;
    if (path == Path::Now) {
        ++NowTicks;
        if (nowTicksBefore == 0) ExpectedPicture = NowIcon;
    }
    if (path == Path::Never && !displayBefore) ExpectedPicture = NeverIcon;
    if (path == Path::Neither) {
        NowTicks = 0;
        ExpectedPicture = ActiveIcon;
    }
    const bool unchanged = DwellTicks == b.dwell && SaverLaunched == b.launched && SaverSuppressed == b.suppressed &&
                           DisplayRequested == b.displayRequested;
    const int starts = Sim::SaverStarts() - b.starts;
    if (path == Path::Inactive) {
        Check(calls.empty(), "a tick while watching is off made a platform call");
        Check(unchanged && Sim::SaverFlag() == b.flag, "a tick while watching is off changed something");
        return false;
    }
    Check(calls.size() >= 3 && calls[0] == "GetSystemMetrics(SM_CXSCREEN)" &&
              calls[1] == "GetSystemMetrics(SM_CYSCREEN)" && calls[2] == "GetCursorPos()",
          "a tick did not begin with the width, the height and the cursor");
    if (path == Path::NoPosition) {
        const bool displayEnded = calls.size() == 4 && calls[3] == "SetThreadExecutionState(ES_CONTINUOUS)";
        Check((calls.size() == 3 || displayEnded) && DwellTicks == b.dwell && SaverLaunched == b.launched &&
                  SaverSuppressed == b.suppressed,
              "a tick without a cursor position went on");
        return false;
    }
    const int flagChanges = Count(calls, "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE");
    Check(Count(calls, "LoadIconA(") <= 1, "more than one image load in a tick");
    Check(Count(calls, "SetThreadExecutionState(") <= 1, "more than one display request in a tick");
    Check(flagChanges + starts <= 1, "more than one flag change or start in a tick");
    Check(starts == CountStarts(calls), "a start that the tick's calls do not show");
    Check(starts == (path == Path::Now && nowTicksBefore == 1 ? 1 : 0),
          "the screen saver did not start on the second tick of a Sleep Now visit, or started on another");
    Check((starts == 1) == (b.launched == 0 && SaverLaunched == 1), "a start without SaverLaunched becoming 1");
    StartsThisVisit += starts;
    Check(StartsThisVisit <= 1, "the screen saver started twice in one visit");

    // An icon the shell lost without telling the program comes back with the
    // next visit; one that the shell would not delete may keep its picture.
    const bool hiddenShown = IconHidden == 1 && !b.shellRefuses && Scripted.unheardRestarts == RestartsBeforeVisit;
    const bool pictureKnown = hiddenShown && !HiddenIconLeft && Count(tickCalls, "Shell_NotifyIconA(") > 0;
    switch (path) {
        case Path::Now:
            Check(SaverSuppressed == b.suppressed && flagChanges == 0,
                  "a tick in the Sleep Now corner touched the flag");
            Check(DisplayRequested == 0, "a tick in the Sleep Now corner kept the display on");
            if (pictureKnown)
                Check(OurIcon() && OurIcon()->icon == ExpectedPicture,
                      "the hidden icon does not show the visit's picture");
            break;
        case Path::Never:
            Check(DwellTicks == b.dwell && SaverLaunched == b.launched && starts == 0,
                  "a tick in the Sleep Never corner touched the Sleep Now visit");
            Check(SaverSuppressed == 1 && DisplayRequested,
                  "after a tick in the Sleep Never corner the screen saver or the display is not held");
            if (pictureKnown)
                Check(OurIcon() && OurIcon()->icon == ExpectedPicture,
                      "the hidden icon does not show the visit's picture");
            break;
        default:
            Check(DwellTicks == 0 && SaverLaunched == 0 && starts == 0, "a tick in neither corner left the visit on");
            Check(DisplayRequested == 0 && !Sim::DisplayKeptOn(), "a tick in neither corner left the display held");
            Check(Sim::SaverFlag() || (b.switchRefused && SaverSuppressed == 1),
                  "after a tick in neither corner the screen-saver flag is off, and Windows did not refuse it");
            Check(SaverSuppressed == 0 || b.switchRefused, "a tick in neither corner kept the flag without a refusal");
            if (hiddenShown) Check(!OurIcon(), "a hidden icon outlived its visit");
            StartsThisVisit = 0;
            RestartsBeforeVisit = Scripted.unheardRestarts;
            if (IconHidden == 1) HiddenIconLeft = b.shellRefuses;
            VisitDue = false;
            break;
    }
    if ((path == Path::Now && nowTicksBefore == 0) || (path == Path::Never && !displayBefore)) VisitDue = true;
    return path == Path::Neither || (path == Path::Now && nowTicksBefore == 0) ||
           (path == Path::Never && !displayBefore);
}

// ---- An OK in the Settings dialog ---------------------------------------------------------------

// The size box's text as a number where there is no doubt about it: digits
// alone that fit, or nothing, or letters alone, which are no number.
std::optional<std::int32_t> PlainNumber(const std::string& text) {
    bool digits = true, letters = true;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        letters = letters && c >= 'a' && c <= 'z';
    }
    if (text.empty() || (letters && !digits)) return 0;
    if (!digits || text.size() > 10) return std::nullopt;
    const std::uint64_t value = std::stoull(text);
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Everything the dialog showed became the settings, and the key holds them in
// the stored form, except where a failed write stopped the save: then the
// values before it are new and the rest as they were.
void CheckCommit() {
    const Before& b = Last;
    if (b.checkedNow != 0)
        Check(Settings.NowCorner == b.checkedNow - NowRadioBase, "OK stored another Sleep Now corner");
    if (b.checkedNever != 0)
        Check(Settings.NeverCorner == b.checkedNever - NeverRadioBase, "OK stored another Sleep Never corner");
    if (const std::optional<std::int32_t> size = PlainNumber(b.sizeText))
        Check(Settings.CornerSize == *size, "OK stored another corner size than the box showed");
    Check(Settings.LaunchStart == (b.launchChecked ? 1 : 0), "OK stored another start-up choice than the box showed");

    const std::int32_t fields[StoredCount] = {Settings.NeverCorner, Settings.NeverCorner, Settings.NowCorner,
                                              Settings.CornerSize, Settings.LaunchStart};
    bool fresh[StoredCount], kept[StoredCount];
    for (std::size_t i = 0; i < StoredCount; ++i) {
        const std::optional<Sim::RegValue> value = Sim::ReadValue(SettingsKey, WriteOrder[i]);
        fresh[i] = value && value->type == REG_NONE && value->data == Bytes(fields[i]);
        kept[i] = value == b.stored[i];
    }
    bool some = false;
    for (std::size_t done = 0; done <= StoredCount && !some; ++done) {
        bool fits = true;
        for (std::size_t i = 0; i < StoredCount; ++i) fits = fits && (i < done ? fresh[i] : kept[i]);
        some = fits;
    }
    Check(some, "after OK the key is not the settings' stored form, nor a save stopped part way");
    if (Sim::PendingRegistryFailures() == b.pendingFailures)
        for (std::size_t i = 0; i < StoredCount; ++i)
            Check(fresh[i], "after OK without a registry failure the key does not hold the settings");
}

// ---- After a start of the screen saver ----------------------------------------------------------

void CheckNotice() {
    const Before& b = Last;
    const int notices = Boxes("Dozwell");
    const bool failed = Sim::PendingRegistryFailures() != b.pendingFailures;
    if (notices > b.notices) {
        Check(!b.leaving, "the notice came on the program's way out");
        Check(b.notices == 0 && (!b.saverChosen || failed), "the notice came although a screen saver is chosen");
        const Sim::MessageBoxRecord box = Sim::MessageBoxes().back();
        Check(box.owner == MainWindow() && box.text == NoticeText &&
                  (box.type & ~(MB_TOPMOST | MB_SETFOREGROUND)) == (MB_YESNO | MB_ICONINFORMATION),
              "the notice is not the one box of the hidden window");
        Check((box.type & (MB_TOPMOST | MB_SETFOREGROUND)) == (MB_TOPMOST | MB_SETFOREGROUND),
              "the notice may open behind the user's window");
    } else {
        Check(b.notices > 0 || b.saverChosen || failed || b.leaving, "no notice although no screen saver is chosen");
    }
}

// ---- The permanent icon ----------------------------------------------------------------------------

const char* ExpectedTip() { return Active == 1 ? "Dozwell Active" : "Dozwell Inactive"; }

// After every tick the icon is in the tray with the picture and tip that the
// corners and the Active switch give it, while the shell has taken the calls
// that made it so. A restart loses it until a notice that the program heard
// puts it back; a refused call may leave it stale until a tick shows it again.
void CheckPermanentIcon(const Before& b, const std::vector<std::string>& calls, bool tick, bool shown) {
    if (Running->hidden || !StartedUp) return;
    if (Scripted.restarts != RestartsSeen || Scripted.sessionEnded) IconKnown = false;
    if (Scripted.restarts != RestartsSeen) IconLost = true;
    RestartsSeen = Scripted.restarts;
    const bool taken = !b.shellRefuses && !Scripted.shellRefuses && Scripted.restarts == b.restarts;
    if (Count(calls, "Shell_NotifyIconA(") > 0) IconKnown = taken && OurIcon().has_value();
    const bool notice = b.msg.message == TaskbarCreatedMessage() && b.msg.hwnd == MainWindow() && b.windowThere;
    if (notice && taken && !b.leaving) {
        const std::optional<Sim::TrayEntry> icon = OurIcon();
        Check(icon.has_value(), "the permanent icon is not back after a restart notice that the program heard");
        Check(icon->icon == ExpectedPicture && icon->tip == ExpectedTip(),
              "the permanent icon came back after a restart notice with another picture or tip than it had");
        IconKnown = true;
    }
    if (OurIcon()) IconLost = false;
    if (shown && taken && !IconLost && !Scripted.sessionEnded) IconKnown = true;
    if (!tick || !IconKnown) return;
    const std::optional<Sim::TrayEntry> icon = OurIcon();
    Check(icon.has_value(), "the permanent icon is gone after a tick");
    Check(icon->icon == ExpectedPicture, "the permanent icon does not show the picture the corners and watching give");
    Check(icon->tip == ExpectedTip(), "the permanent icon's tip does not say whether the corners are watched");
}

// ---- What the user asked for ----------------------------------------------------------------

HWND Shown(int dialogTemplate) {
    const std::vector<HWND> shown = ShownDialogs(dialogTemplate);
    return shown.empty() ? nullptr : shown.back();
}

// The dialog opened, or the one on the screen came to the front.
void CheckOpened(HWND before, int dialogTemplate, const char* notOpened, const char* notInFront) {
    if (before == nullptr)
        Check(Shown(dialogTemplate) != nullptr, notOpened);
    else
        Check(Sim::IsVisible(before) && Sim::Foreground() == before, notInFront);
}

// A click on the icon, a command from the menu, a key or a click in the About
// box: each has its effect, whichever loop takes it. A program on its way out
// may show nothing more.
void CheckUserAction(const Before& b) {
    const HWND window = MainWindow();
    const bool toWindow = b.msg.hwnd == window && b.windowThere && !b.leaving;
    const bool mouse = b.msg.message == TrayCallbackMessage && toWindow;
    // A menu whose loop still runs, closed or not, leaves no room for another.
    if (mouse && LOWORD(b.msg.lParam) == WM_RBUTTONUP && !b.menuLoop) {
        Check(Sim::OpenMenu() == TrayPopup, "a right click on the icon opened no menu");
        const POINT at = Sim::OpenMenuPosition();
        Check(b.cursorFails || (at.x == b.cursor.x && at.y == b.cursor.y), "the menu opened away from the cursor");
    }
    if (mouse && LOWORD(b.msg.lParam) == WM_LBUTTONDBLCLK)
        CheckOpened(b.settingsShown, SettingsDialog, "a double click on the icon opened no Settings dialog",
                    "a double click on the icon did not bring the open Settings dialog to the front");
    if (b.msg.message == WM_COMMAND && toWindow && LOWORD(b.msg.wParam) == CmdAbout)
        CheckOpened(b.aboutShown, AboutDialog, "the About command opened no About box",
                    "the About command did not bring the open About box to the front");
    if (b.aboutClosing != nullptr)
        Check(!Sim::IsVisible(b.aboutClosing), "OK, Enter, Esc or the close box left the About box open");
    // The close box's end comes as a command of its own, before the next tick.
    if (b.aboutCloseBox != nullptr && Sim::IsVisible(b.aboutCloseBox)) CloseOwed = b.aboutCloseBox;
}

// The About box that this message ends: a click on its OK button, Enter or
// Esc taken by its own loop, or a command to end it however it came.
HWND AboutClosing(const MSG& msg, HWND loopDialog) {
    const HWND about = Shown(AboutDialog);
    if (about == nullptr) return nullptr;
    const bool key = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
    const bool command = msg.message == WM_COMMAND && (LOWORD(msg.wParam) == IDOK || LOWORD(msg.wParam) == IDCANCEL);
    if ((msg.hwnd == about && (command || (key && loopDialog == about))) ||
        (msg.message == ButtonClick && msg.hwnd == Sim::Control(about, IDOK)))
        return about;
    return nullptr;
}

// ---- The Settings dialog as it opens ------------------------------------------------------------------

// A dialog that has just opened shows the settings in force: each corner's
// button (none for a corner outside the five), the size the arrows can show,
// and the start-up box.
void CheckOpenedDialogs() {
    for (HWND dialog : ShownDialogs(SettingsDialog)) {
        if (std::find(DialogsSeen.begin(), DialogsSeen.end(), dialog) != DialogsSeen.end()) continue;
        DialogsSeen.push_back(dialog);
        const auto shown = [](Corner corner, int base) {
            return corner >= NoCorner && corner <= BottomRight ? base + corner : 0;
        };
        Check(CheckedIn(dialog, NowRadioBase) == shown(Settings.NowCorner, NowRadioBase) &&
                  CheckedIn(dialog, NeverRadioBase) == shown(Settings.NeverCorner, NeverRadioBase),
              "the Settings dialog opened with other corners than those in force");
        const std::int32_t size = std::clamp(Settings.CornerSize, 1, 100);
        Check(Sim::WindowText(Sim::Control(dialog, CornerSizeEdit)) == std::to_string(size),
              "the Settings dialog opened with another corner size than the one in force");
        Check(Sim::IsChecked(dialog, LaunchStartCheck) == (Settings.LaunchStart == 1),
              "the Settings dialog opened with another start-up choice than the one in force");
    }
}

// ---- What the message was allowed to do ---------------------------------------------------------

// The message's calls without the main loop's own, which take and hand it on.
std::vector<std::string> HandlingCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : Sim::Calls())
        if (!StartsWith(call, "GetMessageA(") && !StartsWith(call, "TranslateMessage(") &&
            !StartsWith(call, "DispatchMessageA("))
            calls.push_back(call);
    return calls;
}

// On the way out (the session's end, the give-up, Exit, the window closed)
// nothing is taken again, the icon included, whatever message comes.
void CheckNothingTaken(const std::vector<std::string>& calls) {
    for (const std::string& call : calls)
        Check(!StartsWith(call, "Shell_NotifyIconA(NIM_ADD") && !StartsWith(call, "Shell_NotifyIconA(NIM_MODIFY") &&
                  !StartsWith(call, "SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0") &&
                  call.find("ES_DISPLAY_REQUIRED") == std::string::npos,
              "something was taken again on the program's way out");
}

void CheckMessage() {
    const Before& b = Last;
    const std::vector<std::string> calls = HandlingCalls();
    const HWND window = MainWindow();
    if (Scripted.sessionEnded && !b.leaving && Scripted.sessionEndedInCall) {
        // The end came while a call of this message waited: what the message
        // did after it is all that can be judged.
        Scripted.sessionEndedInCall = false;
        const std::vector<std::string> all = Sim::Calls();
        const auto from = std::min(all.size(), Scripted.callsAtSessionEnd);
        CheckNothingTaken(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()));
        if (b.msg.message == WM_TIMER) {
            LastTick = b.now;
            TrayCallsSinceTick = 0;
        }
        TrayCallsSinceTick += Count(calls, "Shell_NotifyIconA(");
        return;
    }
    if (b.leaving) CheckNothingTaken(calls);
    if (Scripted.unheardRestarts != LossesSeen) {
        LossUnknown = true;
        LossesSeen = Scripted.unheardRestarts;
    }
    if (Count(calls, "Shell_NotifyIconA(") > 0) LossUnknown = false;
    const bool tick = b.msg.message == WM_TIMER;
    if (!tick) TrayCallsSinceTick += Count(calls, "Shell_NotifyIconA(");
    const bool shown = tick && CheckTick(calls);
    if (!tick) {
        // Watching switched off ends the display request, and only that.
        const bool watchingOff = b.active == 1 && Active == 0;
        const int displayCalls = Count(calls, "SetThreadExecutionState(");
        Check(Count(calls, "SystemParametersInfoA(") == 0 &&
                  (displayCalls == 0 ||
                   (watchingOff && displayCalls == 1 && Count(calls, "SetThreadExecutionState(ES_CONTINUOUS)") == 1)),
              "the flag or the display was touched outside a tick");
        Check(Sim::SaverStarts() == b.starts, "the screen saver started outside a tick");
    }
    const bool writes = Count(calls, "RegCreateKeyExA(") + Count(calls, "RegSetValueExA(") > 0;
    Check(!writes || b.okDialog != nullptr, "the registry was written without an OK in the Settings dialog");
    if (StartedUp) {
        Check(Count(calls, "RegOpenKeyExA(HKEY_CURRENT_USER, \"Software\\Vantorell\\Dozwell\"") == 0,
              "the settings were read again after the start");
        Check(SameSettings(Settings, b.settings) || b.okDialog != nullptr,
              "the settings changed without an OK in the Settings dialog");
    }
    const bool activeCommand = b.msg.message == WM_COMMAND && b.msg.hwnd == window && LOWORD(b.msg.wParam) == CmdActive;
    Check(Active == b.active || activeCommand, "watching was switched without the Active command");
    if (Active != b.active) {
        ExpectedPicture = Active == 1 ? ActiveIcon : InactiveIcon;
        if (Active == 0) DisplayExpected = false;
    }
    // A taskbar that comes says so: a due icon goes there at once.
    const bool notice = b.msg.message == TaskbarCreatedMessage() && b.msg.hwnd == window && b.windowThere;
    if (notice && !b.leaving && !b.shellRefuses && !Scripted.shellRefuses && (!Running->hidden || VisitDue)) {
        Owed = false;
        Check(OurIcon().has_value(), "the due icon is not in the tray after the taskbar's notice");
    }
    // Whichever message asked: an add or a modify that the shell took has the
    // icon in the tray, and the sign-in's taskbar has come.
    const int asks = Count(calls, "Shell_NotifyIconA(NIM_ADD") + Count(calls, "Shell_NotifyIconA(NIM_MODIFY");
    if (asks > 0 && !b.shellRefuses && !Scripted.shellRefuses && OurIcon()) Owed = false;
    // Told to end: from now on the program is on its way out.
    const bool toWindow = b.msg.hwnd == window && b.windowThere;
    if (toWindow && (b.msg.message == WM_CLOSE || (b.msg.message == WM_COMMAND && LOWORD(b.msg.wParam) == CmdExit)))
        Ending = true;
    CheckPermanentIcon(b, calls, tick, shown);
    CheckUserAction(b);
    if (b.okDialog != nullptr && Count(calls, "GetDlgItemInt(") > 0) CheckCommit();
    const bool started = b.msg.message == SaverRequestedMessage && b.msg.hwnd != nullptr && b.msg.hwnd == window;
    if (started) CheckNotice();
    Check(started || Boxes("Dozwell") == b.notices, "a notice came without a start of the screen saver");
}

// ---- The start ---------------------------------------------------------------------------------

// The settings that the start must leave, from the key as the script stored
// it, read in the program's order ("dummy" first, into nothing): a value
// counts when it is there with exactly 4 bytes of any type and its read works.
SettingsRecord StartSettings(const Script& script) {
    SettingsRecord expected = {TopLeft, BottomRight, 3, 0};
    const auto fails = [&](const char* function, int nth) {
        return script.startFailure == function && script.startFailureNth == nth;
    };
    const bool keyThere =
        std::any_of(script.values.begin(), script.values.end(), [](const StoredValue& value) { return value.present; });
    if (keyThere && !fails("RegOpenKeyExA", 1)) {
        const char* const names[] = {"dummy", "Now", "Never", "CornerSize", "LaunchStart"};
        std::int32_t* const fields[] = {nullptr, &expected.NowCorner, &expected.NeverCorner, &expected.CornerSize,
                                        &expected.LaunchStart};
        for (int read = 0; read < 5; ++read) {
            for (const StoredValue& value : script.values)
                if (fields[read] != nullptr && value.name == names[read] && value.present && value.data.size() == 4 &&
                    !fails("RegQueryValueExA", read + 1))
                    *fields[read] = FieldOf(value.data);
        }
    }
    // The repair: corners past the last go back to the first start's; two that
    // coincide part, Sleep Now keeping its corner.
    if (expected.NowCorner > BottomRight) expected.NowCorner = TopLeft;
    if (expected.NeverCorner > BottomRight) expected.NeverCorner = BottomRight;
    if (expected.NowCorner == expected.NeverCorner && expected.NowCorner >= TopLeft)
        expected.NeverCorner = expected.NeverCorner == TopLeft ? TopRight : expected.NeverCorner - 1;
    return expected;
}

std::string Fields(const SettingsRecord& s) {
    char text[80];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", s.NowCorner, s.NeverCorner, s.CornerSize, s.LaunchStart);
    return text;
}

void CheckStart() {
    Check(Boxes("Error") == 0, "an error box at the start: a late taskbar is waited for");
    const SettingsRecord expected = StartSettings(*Running);
    if (!SameSettings(Settings, expected))
        Fail("the start left the settings " + Fields(Settings) + ", but the key and their repair give " +
             Fields(expected));
    Check(Sim::SaverStarts() == (expected.LaunchStart == 1 ? 1 : 0), "the start-up start does not follow LaunchStart");
    Owed = !Running->hidden && Running->taskbar != Taskbar::Ready;
    if (Running->taskbar == Taskbar::Ready && !Running->hidden) {
        const std::optional<Sim::TrayEntry> icon = OurIcon();
        Check(icon && icon->icon == ActiveIcon && icon->tip == "Dozwell Active", "no resting icon after the start");
        IconKnown = true;
    }
}

void NoteErrorBoxClosed() {
    if (ErrorBoxClosed) return;
    for (const Sim::MessageBoxRecord& box : Sim::MessageBoxes())
        // Closed by the user, a quit or WM_CLOSE, the program then asks to end
        // with 0 itself; closed by the desktop's stop, it never got to.
        if (box.caption == "Error" && !box.open && !Sim::TimedOut()) {
            ErrorBoxClosed = true;
            Scripted.requests.push_back({Sim::Now(), 0, "the box of a taskbar that never came"});
        }
}

void Taken(const MSG& msg) {
    Sim::TakeCalls();  // what the script's actions posted is not the program's doing
    Before& b = Last;
    b.msg = msg;
    b.now = Sim::Now();
    b.active = Active;
    b.dwell = DwellTicks;
    b.launched = SaverLaunched;
    b.suppressed = SaverSuppressed;
    b.displayRequested = DisplayRequested;
    b.settings = Settings;
    b.flag = Sim::SaverFlag();
    b.starts = Sim::SaverStarts();
    b.notices = Boxes("Dozwell");
    b.pendingFailures = Sim::PendingRegistryFailures();
    b.cursor = Scripted.cursor;
    b.width = Scripted.width;
    b.height = Scripted.height;
    b.cursorFails = Scripted.cursorFails;
    b.switchRefused = Scripted.switchRefused;
    b.shellRefuses = Scripted.shellRefuses;
    b.saverChosen = Scripted.saverChosen || Scripted.policyChosen;
    b.restarts = Scripted.restarts;
    b.iconThere = OurIcon().has_value();
    b.leaving = Scripted.sessionEnded || Boxes("Error") > 0 || Ending;
    b.windowThere = Sim::IsWindow(MainWindow());
    const std::vector<Sim::ModalLoop> loops = Sim::ModalLoops();
    b.menuLoop = std::any_of(loops.begin(), loops.end(),
                             [](const Sim::ModalLoop& loop) { return loop.kind == Sim::ModalLoop::Menu; });
    b.loopDialog = !loops.empty() && loops.back().kind == Sim::ModalLoop::Dialog ? loops.back().dialog : nullptr;
    b.settingsShown = Shown(SettingsDialog);
    b.aboutShown = Shown(AboutDialog);
    b.aboutClosing = AboutClosing(msg, b.loopDialog);
    const bool closeBox = msg.message == WM_SYSCOMMAND && msg.wParam == SC_CLOSE;
    b.aboutCloseBox = closeBox && msg.hwnd == b.aboutShown ? b.aboutShown : nullptr;
    if (msg.message == WM_TIMER)
        Check(CloseOwed == nullptr || !Sim::IsVisible(CloseOwed), "the close box left the About box open");
    b.okDialog = OkTarget(msg);
    if (b.okDialog != nullptr) {
        b.checkedNow = CheckedIn(b.okDialog, NowRadioBase);
        b.checkedNever = CheckedIn(b.okDialog, NeverRadioBase);
        b.sizeText = Sim::WindowText(Sim::Control(b.okDialog, CornerSizeEdit));
        b.launchChecked = Sim::IsChecked(b.okDialog, LaunchStartCheck);
        for (std::size_t i = 0; i < StoredCount; ++i) b.stored[i] = Sim::ReadValue(SettingsKey, WriteOrder[i]);
    }
    Handling = true;
}

void Waiting() {
    if (Handling) CheckMessage();
    if (!StartedUp && Count(Sim::Calls(), "InitCommonControls()") > 0) {
        // The desktop's stop may be what ended a start-up box: no running start, that.
        StartedAt = Sim::TimedOut() ? Running->timeLimit : Sim::Now();
        CheckStart();
        StartedUp = true;
    }
    Handling = false;
    if (CloseOwed != nullptr && !Sim::IsVisible(CloseOwed)) CloseOwed = nullptr;
    NoteErrorBoxClosed();
    if (StartedUp) {
        CheckState();
        CheckOpenedDialogs();
        // Only the session's end stops the ticks, the program's own end aside.
        if (!Scripted.sessionEnded)
            Check(Sim::Now() <= (LastTick ? *LastTick : StartedAt) + TickPeriod + TickLateBy(Sim::Now()),
                  "more than a second has passed without a tick");
    }
}

}  // namespace

void ObserveRun(const Script& script) {
    Running = &script;
    Window = nullptr;
    Last = {};
    Handling = false;
    StartedUp = false;
    StartsThisVisit = 0;
    RestartsBeforeVisit = 0;
    HiddenIconLeft = false;
    LastTick.reset();
    ErrorBoxClosed = false;
    Owed = false;
    VisitDue = false;
    LossUnknown = false;
    LossesSeen = 0;
    TicksWithoutIcon = 0;
    GaveUpSeen = false;
    Ending = false;
    NowTicks = 0;
    DisplayExpected = false;
    ExpectedPicture = ActiveIcon;
    IconKnown = false;
    IconLost = false;
    RestartsSeen = 0;
    CloseOwed = nullptr;
    DialogsSeen.clear();
    Sim::ObserveMessages(Taken, Waiting);
}

void CheckEnd(int exitCode) {
    Handling = false;
    NoteErrorBoxClosed();
    Check(Sim::OpenDialogs().empty() && Sim::OpenMenu() == nullptr && Sim::OpenMessageBoxes() == 0,
          "a dialog, the menu or a message box outlived the program");
    Check(Sim::OpenKeyHandles() == 0, "a registry key is left open at the end");
    Check(DisplayRequested == 0 && !Sim::DisplayKeptOn(), "the display is still held at the end");
    Check(Sim::SaverFlag() || (Scripted.switchRefused && SaverSuppressed == 1),
          "the screen-saver flag is off at the end, and Windows did not refuse it");
    Check(Scripted.shellRefuses || !OurIcon(), "an icon is left in the tray at the end");
    Check(static_cast<int>(Sim::ShellRuns().size()) == YesAnswers(), "a Yes to the notice opened nothing");

    const std::vector<EndRequest>& requests = Scripted.requests;
    if (Sim::SessionEnded()) return;  // Windows ended the process; what it left was checked as the session ended
    if (Sim::TimedOut()) {
        if (!requests.empty())
            Fail(std::string("the program did not end when asked by ") + requests.front().what + " at " +
                 std::to_string(requests.front().when) + " ms");
        Check(exitCode == StoppedExitCode, "a stopped run did not return the desktop's code");
        Check(Sim::IsWindow(MainWindow()), "the window is gone while the program runs");
        // A start held up by its box to the very end has had no time to tick.
        // The session's end stops them, though a busy shell may keep its
        // last calls waiting past the run's end.
        if (StartedUp && StartedAt + TickPeriod <= Running->timeLimit && !Scripted.sessionEnded)
            Check(LastTick && *LastTick + TickPeriod > Running->timeLimit, "the ticks stopped while the program runs");
        return;
    }
    Check(!requests.empty(), "the program ended without being asked");
    bool known = false;
    for (const EndRequest& request : requests) known = known || request.code == exitCode;
    if (!known) Fail("the program ended with exit code " + std::to_string(exitCode) + ", which nobody asked for");
    if (Sim::Now() > requests.front().when + EndBound + TickSlack(requests.front().when))
        Fail(std::string("the program ended ") + std::to_string(Sim::Now() - requests.front().when) +
             " ms after it was asked by " + requests.front().what);
}

}  // namespace ProgramFuzz

extern const char FuzzerName[] = "program fuzzer";

// The time, the message just taken, the script, and the calls since that message.
void PrintWhere() {
    using namespace ProgramFuzz;
    std::fprintf(stderr, "  at %u ms, after %s\n", static_cast<unsigned>(Sim::Now()),
                 Handling || StartedUp ? Describe(Last.msg).c_str() : "the start");
    if (Running) PrintScript(*Running);
    std::fprintf(stderr, "calls since that message was taken:\n");
    for (const std::string& call : Sim::Calls()) std::fprintf(stderr, "  %s\n", call.c_str());
}
