// Window classes, windows, the thread's message queue and the virtual clock
// that drives its timers and the test's scheduled actions.
#include "Internal.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>

namespace Sim {
namespace {

// Stands in for the part of user32 a message-driven program needs, on one thread and with a clock
// that moves only when told to. Posted messages go to a queue, sent ones straight to the window's
// procedure. When a loop asks for its next message, due actions run first, then come the queue, a
// posted quit and due timers; with nothing left to hand out, the clock jumps to the next event.
// Modal loops share this path, so a box or dialog keeps the timers going. State lives in globals
// that ResetWindows puts back between runs, and the API functions log their calls through SIM_LOG,
// apart from the internal helpers.
struct WindowClass {
    std::string name;
    WNDPROC windowProc;
    HINSTANCE instance;
    bool menuIsNumber;
    std::uintptr_t menuNumber;
    std::string menuName;
};

// One entry per window and id, since SetTimer removes the old pair before adding. The due time is
// on the virtual clock, not on the shifted count that GetTickCount gives.
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT period;
    DWORD due;
};

struct Action {
    DWORD when;
    // Breaks ties between actions with the same time: the lower number was scheduled first and
    // runs first.
    std::uint64_t order;
    std::function<void()> run;
    bool sent;  // a message another process sends: it runs while the program waits in a call
};

// Handles are computed from the index in Windows: base plus step times index, so the third window
// gets 0x10020. FindWindow undoes the same sum, so both constants must serve both directions.
constexpr std::uintptr_t WindowHandleBase = 0x10000;
constexpr std::uintptr_t WindowHandleStep = 0x10;
// One hour in milliseconds of virtual time. An event due later than the limit stops the program
// instead of being waited for.
constexpr DWORD DefaultTimeLimit = 60 * 60 * 1000;
// The exit code of a program stopped by the desktop rather than by itself.
constexpr WPARAM StoppedExitCode = 0xDEAD;
// How long the process lives on after its answer to the session's end, while
// the other programs answer theirs.
constexpr DWORD SessionEndDelay = 3000;

std::vector<WindowClass> Classes;
// Entries stay here after their window is destroyed, marked as not alive, so an index and its
// handle are not given out twice before a reset. The unique_ptr keeps a SimWindow at its address
// while the vector grows, which Destroy and Deliver rely on when a handler creates more windows.
std::vector<std::unique_ptr<Internal::SimWindow>> Windows;
std::deque<MSG> Queue;
// A flag beside the queue rather than a message in it, so that WM_QUIT is handed out after the
// messages already posted.
bool QuitPosted = false;
int QuitCode = 0;
std::vector<Timer> Timers;
std::vector<Action> Actions;
std::uint64_t ActionsScheduled = 0;
// Milliseconds since Reset. TakeNext and PassTime move it forward; it stands still while handlers
// run, unless they call something that passes time.
DWORD Clock = 0;
// Inside a call that keeps the program waiting.
bool InCallWait = false;
// What GetTickCount said at Reset: the system may have been up for any time, and its count wraps.
DWORD ClockStart = 0;
DWORD TimeLimit = DefaultTimeLimit;
// Once set it stays set until ResetWindows, and every later fetch gives WM_QUIT with
// StoppedExitCode, so nested loops unwind one after the other.
bool Stopped = false;
bool EndedWithSession = false;
std::vector<std::string> RegisteredMessages;
std::vector<MessageBoxRecord> Boxes;
bool BoxesHeld = false;
bool Elevated = false;
// What user32.dll of an older Windows lacks.
std::vector<std::string> MissingFunctions;
std::string Awareness;  // the DPI awareness the process declared, empty for none
// Messages that a window lets through from less privileged processes.
std::vector<std::pair<HWND, UINT>> LetThrough;
// What GetModuleHandleA gives for user32.dll; its value means nothing.
int User32Module;
HWND ForegroundWindow = nullptr;
// A stack of the modal loops now running, the innermost last.
std::vector<ModalLoop> Loops;
std::function<void(const MSG&)> TakenObserver;
std::function<void()> WaitingObserver;
bool ClassRegistrationFails = false;
LRESULT DefaultResult = 0;
bool CommonControls = false;

// Compares without regard to case, as Windows does for class and message names. The sizes are
// compared first, so std::equal can't read past the end of b; the casts matter because tolower is
// undefined for a negative char.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer leads into Classes, so it holds only until the next class is registered and the
// vector may move.
WindowClass* FindClass(const std::string& name) {
    for (WindowClass& windowClass : Classes)
        if (SameText(windowClass.name, name)) return &windowClass;
    return nullptr;
}

// A message not listed here is shown as its decimal number: WM_USER + 1 becomes "1025". Expected
// logs depend on these texts, so naming another message changes them.
std::string MessageLabel(UINT message) {
    switch (message) {
        case WM_CREATE: return "WM_CREATE";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_QUIT: return "WM_QUIT";
        case WM_INITDIALOG: return "WM_INITDIALOG";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
        case WM_TIMER: return "WM_TIMER";
        case WM_INITMENU: return "WM_INITMENU";
        case WM_QUERYENDSESSION: return "WM_QUERYENDSESSION";
        case WM_ENDSESSION: return "WM_ENDSESSION";
        default: return std::to_string(message);
    }
}

// Compares the whole value, unlike DefWindowProcA, which masks the low four bits: 0xF142 is logged
// as 61762 though it is handled as SC_SCREENSAVE.
std::string WParamLabel(UINT message, WPARAM wParam) {
    if (message == WM_SYSCOMMAND && wParam == SC_SCREENSAVE) return "SC_SCREENSAVE";
    if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) return "SC_CLOSE";
    return std::to_string(wParam);
}

std::string MessageArguments(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Label(window) + ", " + MessageLabel(message) + ", " + WParamLabel(message, wParam) + ", " +
           std::to_string(lParam);
}

// The next scheduled action due by `until`, of those sent only if asked, in
// the order they were scheduled.
std::vector<Action>::iterator NextDueAction(DWORD until, bool sentOnly) {
    auto next = Actions.end();
    for (auto action = Actions.begin(); action != Actions.end(); ++action) {
        // Overdue actions count as well, since there is no lower bound on the time.
        if (action->when > until || (sentOnly && !action->sent)) continue;
        // The earliest time wins, then the lowest order number. The vector itself needs no
        // sorting, and end() means that nothing fits.
        if (next == Actions.end() || action->when < next->when ||
            (action->when == next->when && action->order < next->order))
            next = action;
    }
    return next;
}

// Runs the scheduled actions that are due, in the order they were scheduled.
void RunDueActions() {
    // The search starts afresh after each run, because an action may schedule others; one added
    // for the present moment still runs in this same pass.
    for (auto next = NextDueAction(Clock, false); next != Actions.end(); next = NextDueAction(Clock, false)) {
        // Taken out and erased before it is called: the action may add to Actions and invalidate
        // the iterator, or reach this function again through a nested loop, where it must not be
        // found a second time.
        std::function<void()> run = std::move(next->run);
        Actions.erase(next);
        run();
    }
}

// Gives the first due timer in the order of the list, not the one longest overdue. SetTimer
// appends, so a timer set again goes behind the others.
Timer* DueTimer() {
    for (Timer& timer : Timers)
        if (timer.due <= Clock) return &timer;
    return nullptr;
}

// Finds the earliest time among actions and timers. With neither, it returns false and leaves the
// argument untouched.
bool NextEventTime(DWORD& when) {
    bool any = false;
    for (const Action& action : Actions)
        if (!any || action.when < when) when = action.when, any = true;
    for (const Timer& timer : Timers)
        if (!any || timer.due < when) when = timer.due, any = true;
    return any;
}

MSG Quit(WPARAM code) {
    MSG msg = {};
    msg.message = WM_QUIT;
    msg.wParam = code;
    // The stamp is on the same scale as GetTickCount, with the start added, and wraps with it.
    msg.time = ClockStart + Clock;
    return msg;
}

}  // namespace

DWORD Now() { return Clock; }

void At(DWORD when, std::function<void()> action) {
    // The counter rises with each scheduled action, whether by At or SendAt, so the two kinds
    // share one order.
    Actions.push_back({when, ActionsScheduled++, std::move(action), false});
}
void SendAt(DWORD when, std::function<void()> action) {
    Actions.push_back({when, ActionsScheduled++, std::move(action), true});
}
void SetClockStart(DWORD tickCount) { ClockStart = tickCount; }
bool WaitingInCall() { return InCallWait; }

void SetTimeLimit(DWORD when) { TimeLimit = when; }
// Also true when the session's end stopped the program; SessionEnded tells the two apart.
bool TimedOut() { return Stopped; }
bool SessionEnded() { return EndedWithSession; }

// Plays both rounds of a session's end: first the windows are asked, then told the outcome. The
// result says whether they agreed, even if the end was cancelled for another reason.
bool EndSession(LPARAM how, bool cancelled) {
    // The handles are copied before anything is delivered, as handlers may create or destroy
    // windows. A window that goes meanwhile gets nothing more: Deliver answers 0 for it, which in
    // the first round counts as a refusal.
    std::vector<HWND> windows;
    for (const HWND window : Internal::TopLevelWindows())
        if (Internal::FindWindow(window)->windowProc != nullptr) windows.push_back(window);
    bool agreed = true;
    // Deliver stands before agreed so that && cannot skip it: after one window refuses, the rest
    // are still asked.
    for (const HWND window : windows) agreed = Internal::Deliver(window, WM_QUERYENDSESSION, 0, how) != 0 && agreed;
    const bool ending = agreed && !cancelled;
    for (const HWND window : windows) Internal::Deliver(window, WM_ENDSESSION, ending ? TRUE : FALSE, how);
    // With ENDSESSION_CLOSEAPP the session goes on, so nothing stops the program from here and it
    // has to quit by itself. Otherwise it lives for another 3000 ms, in which its messages and
    // timers go on as usual. Scheduled with At, the stop does not strike inside PassTime but at
    // the next fetch of a message.
    if (ending && (how & ENDSESSION_CLOSEAPP) == 0)
        At(Clock + SessionEndDelay, [] { EndedWithSession = Stopped = true; });
    return agreed;
}
void FailClassRegistration(bool fail) { ClassRegistrationFails = fail; }
void SetDefWindowProcResult(LRESULT result) { DefaultResult = result; }

std::string Label(HWND window) {
    if (window == nullptr) return "NULL";
    const Internal::SimWindow* found = Internal::FindWindow(window);
    if (found == nullptr) return Internal::Hex(reinterpret_cast<std::uintptr_t>(window));
    // Asked before the parent, so that a dialog with an owner in that field is not labelled as a
    // control. A destroyed window keeps its label, because FindWindow still finds it.
    if (found->dialogTemplate != 0) return "dialog " + std::to_string(found->dialogTemplate);
    if (found->parent != nullptr) return "control " + std::to_string(found->id);
    return found->className;
}

// Looks through child windows too and gives the earliest created one still alive.
HWND FindWindowByClass(const std::string& className) {
    for (const auto& window : Windows)
        if (window->alive && SameText(window->className, className)) return window->handle;
    return nullptr;
}

bool IsWindow(HWND window) {
    const Internal::SimWindow* found = Internal::FindWindow(window);
    return found != nullptr && found->alive;
}

bool IsVisible(HWND window) {
    const Internal::SimWindow* found = Internal::FindWindow(window);
    return found != nullptr && found->alive && found->visible;
}

HWND Foreground() { return ForegroundWindow; }
std::vector<MessageBoxRecord> MessageBoxes() { return Boxes; }
void HoldMessageBoxes(bool hold) { BoxesHeld = hold; }

int OpenMessageBoxes() {
    return static_cast<int>(
        std::count_if(Boxes.begin(), Boxes.end(), [](const MessageBoxRecord& box) { return box.open; }));
}

// Like a click in a menu, the answer ends the box's loop when it next looks,
// at this same time; the wake-up message goes to no window.
void AnswerMessageBox(int button) {
    // Searched from the back, so with several boxes open the newest is answered first. With none
    // open, nothing happens and no message is posted.
    for (auto box = Boxes.rbegin(); box != Boxes.rend(); ++box)
        if (box->open) {
            box->open = false;
            box->answer = button;
            // Without this message TakeNext would find the queue empty and move the clock on to
            // the next event before the box's loop could see that it is closed.
            Internal::PostQuietly(nullptr, 0, 0, 0);
            return;
        }
}

void ObserveMessages(std::function<void(const MSG& taken)> taken, std::function<void()> waiting) {
    TakenObserver = std::move(taken);
    WaitingObserver = std::move(waiting);
}

std::vector<ModalLoop> ModalLoops() { return Loops; }

void RunElevated(bool elevated) { Elevated = elevated; }
void LackMessageFilter(bool lack) {
    // Erased first in both cases, so repeated calls leave at most one entry and false gives the
    // function back.
    std::erase(MissingFunctions, "ChangeWindowMessageFilterEx");
    if (lack) LackUser32Function("ChangeWindowMessageFilterEx");
}
void LackUser32Function(const std::string& name) { MissingFunctions.push_back(name); }
std::string DpiAwareness() { return Awareness; }

// A message passes if it was allowed for this window or, under the null window, for the whole
// process.
bool LetsThrough(HWND window, UINT message) {
    for (const HWND through : {window, HWND{nullptr}})
        if (std::find(LetThrough.begin(), LetThrough.end(), std::pair{through, message}) != LetThrough.end())
            return true;
    return false;
}

namespace Internal {

// Values below the base, between two steps or past the last window give nullptr, and so does a
// null handle. A destroyed window is still returned: callers that need a living one must look at
// alive themselves.
SimWindow* FindWindow(HWND window) {
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value < WindowHandleBase || (value - WindowHandleBase) % WindowHandleStep != 0) return nullptr;
    const std::size_t index = (value - WindowHandleBase) / WindowHandleStep;
    return index < Windows.size() ? Windows[index].get() : nullptr;
}

HWND AddWindow(SimWindow window) {
    // Computed from the size before the push, so it matches the index the window is about to get.
    // Adding to Windows in another way would break the tie between handle and index.
    window.handle = reinterpret_cast<HWND>(WindowHandleBase + WindowHandleStep * Windows.size());
    Windows.push_back(std::make_unique<SimWindow>(std::move(window)));
    return Windows.back()->handle;
}

std::vector<SimWindow*> Children(HWND parent) {
    std::vector<SimWindow*> children;
    for (const auto& window : Windows)
        if (window->alive && window->parent == parent) children.push_back(window.get());
    return children;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    for (const auto& window : Windows)
        if (window->alive && window->parent == nullptr) windows.push_back(window->handle);
    return windows;
}

// Tears a window down from the parent to its children. A handle that is unknown or already
// destroyed is ignored.
void Destroy(HWND handle) {
    SimWindow* window = FindWindow(handle);
    if (window == nullptr || !window->alive) return;
    // Must come while the window is still alive, since Deliver drops messages to dead ones. The
    // children also still exist at this point, so the handler can reach them.
    Deliver(handle, WM_DESTROY, 0, 0);
    // Children returns a list of its own, so the recursion does not disturb the loop; a child the
    // handler has already destroyed is no longer in it.
    for (SimWindow* child : Children(handle)) Destroy(child->handle);
    window->alive = false;
    window->visible = false;
    // Otherwise the timer would go on firing for a dead window and keep the clock moving. Messages
    // already queued for the window stay, and Deliver discards them.
    std::erase_if(Timers, [&](const Timer& timer) { return timer.window == handle; });
    if (ForegroundWindow == handle) ForegroundWindow = nullptr;
}

// Calls the procedure directly and returns its result, without touching the queue. A dialog
// procedure takes precedence over a window procedure; a null, unknown or dead window gives 0.
LRESULT Deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    SimWindow* window = FindWindow(handle);
    if (window == nullptr || !window->alive) return 0;
    if (window->dialogProc != nullptr) return DialogMessage(*window, message, wParam, lParam);
    if (window->windowProc != nullptr) return window->windowProc(handle, message, wParam, lParam);
    return 0;
}

namespace {

// Each pass either hands out one message or moves the clock and looks again. The order of the
// checks is the order of priority.
void TakeNext(MSG& msg) {
    for (;;) {
        RunDueActions();
        // Asked right after the actions, as one of them may have set it, and ahead of the queue,
        // so messages still waiting are not handed out after the stop.
        if (Stopped) {
            msg = Quit(StoppedExitCode);
            return;
        }
        if (!Queue.empty()) {
            msg = Queue.front();
            Queue.pop_front();
            return;
        }
        if (QuitPosted) {
            // Cleared so that the quit is given once. A nested loop that takes it must hand it on
            // with RepostQuit, or the outer loop would never end.
            QuitPosted = false;
            msg = Quit(static_cast<WPARAM>(QuitCode));
            return;
        }
        if (Timer* timer = DueTimer()) {
            msg = {};
            msg.hwnd = timer->window;
            msg.message = WM_TIMER;
            msg.wParam = timer->id;
            msg.time = ClockStart + Clock;
            // Counted from now and not from the time missed, so delayed ticks merge into one: with
            // a period of 1000, due at 1000 but fetched at 3500, it fires once and is next due at
            // 4500.
            timer->due = Clock + timer->period;
            return;
        }
        DWORD next = 0;
        // With nothing left to wait for, a real program would sleep forever; here it is stopped
        // instead. An event exactly at the limit still happens.
        if (!NextEventTime(next) || next > TimeLimit) {
            Stopped = true;
            continue;
        }
        // This never goes backwards: the due actions have run and no timer is due, so the next
        // event lies ahead.
        Clock = next;
    }
}

}  // namespace

// Meanwhile the messages that other processes send are handled, as they are
// while a call waits in SendMessageTimeout; input and posted messages wait.
void PassTime(DWORD wait) {
    if (wait == 0) return;
    const DWORD until = Clock + wait;
    // A sent message may itself make a call that waits. Putting back the outer value, rather than
    // false, keeps WaitingInCall true until the outermost wait is over.
    const bool outerWait = InCallWait;
    InCallWait = true;
    for (auto next = NextDueAction(until, true); next != Actions.end(); next = NextDueAction(until, true)) {
        // An overdue action must not turn the clock back, and a nested wait may already have
        // carried it past this action's time, or past the end of this wait, which is why the last
        // line takes the maximum too.
        Clock = std::max(Clock, next->when);
        std::function<void()> run = std::move(next->run);
        Actions.erase(next);
        run();
    }
    InCallWait = outerWait;
    Clock = std::max(Clock, until);
}

// The one way for message loops here to fetch: the waiting observer is called before, the taken
// observer after, for WM_QUIT as well. False means quit, with the exit code in wParam.
bool NextMessage(MSG& msg) {
    if (WaitingObserver) WaitingObserver();
    TakeNext(msg);
    if (TakenObserver) TakenObserver(msg);
    return msg.message != WM_QUIT;
}

void PostQuietly(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = ClockStart + Clock;
    Queue.push_back(msg);
}

// An elevated program gets messages from outside only if it let them through; others vanish
// without a sign to the sender. SendFromOutside follows the same rule.
void PostFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Elevated || LetsThrough(window, message)) PostQuietly(window, message, wParam, lParam);
}

void SendFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Elevated || LetsThrough(window, message)) Deliver(window, message, wParam, lParam);
}

void RepostQuit(const MSG& quit) {
    QuitPosted = true;
    QuitCode = static_cast<int>(quit.wParam);
}

// Each call needs its LeaveLoop on every way out of the loop, since popping from an empty vector
// is undefined.
void EnterLoop(ModalLoop loop) { Loops.push_back(loop); }
void LeaveLoop() { Loops.pop_back(); }

bool CommonControlsReady() { return CommonControls; }

// Restores the values the globals start with, so that one run leaves nothing to the next. A new
// global needs its line here. Handles from before are void afterwards, and numbering starts again
// from the base.
void ResetWindows() {
    Classes.clear();
    Windows.clear();
    Queue.clear();
    QuitPosted = false;
    QuitCode = 0;
    Timers.clear();
    Actions.clear();
    ActionsScheduled = 0;
    Clock = 0;
    ClockStart = 0;
    InCallWait = false;
    TimeLimit = DefaultTimeLimit;
    Stopped = false;
    EndedWithSession = false;
    RegisteredMessages.clear();
    Boxes.clear();
    BoxesHeld = false;
    Elevated = false;
    MissingFunctions.clear();
    Awareness.clear();
    LetThrough.clear();
    ForegroundWindow = nullptr;
    Loops.clear();
    TakenObserver = nullptr;
    WaitingObserver = nullptr;
    ClassRegistrationFails = false;
    DefaultResult = 0;
    CommonControls = false;
}

}  // namespace Internal
}  // namespace Sim

using namespace Sim::Internal;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    SIM_LOG("RegisterClassExA({" + std::to_string(windowClass->cbSize) + ", " + std::to_string(windowClass->style) +
            ", " + std::to_string(windowClass->cbClsExtra) + ", " + std::to_string(windowClass->cbWndExtra) + ", " +
            InstanceLabel(windowClass->hInstance) + ", icon " + std::to_string(Sim::IconNumber(windowClass->hIcon)) +
            ", " + (windowClass->hCursor ? "cursor" : "no cursor") + ", " +
            (windowClass->hbrBackground ? "brush" : "no brush") + ", menu " + ResourceLabel(windowClass->lpszMenuName) +
            ", " + Quoted(windowClass->lpszClassName) + ", small icon " +
            std::to_string(Sim::IconNumber(windowClass->hIconSm)) + "})");
    // Refuses a wrong structure size, a null name and a name already taken, whatever its case; the
    // switch set by FailClassRegistration refuses everything.
    if (Sim::ClassRegistrationFails || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpszClassName == nullptr || Sim::FindClass(windowClass->lpszClassName) != nullptr)
        return 0;
    Sim::WindowClass added = {windowClass->lpszClassName,
                              windowClass->lpfnWndProc,
                              windowClass->hInstance,
                              IS_INTRESOURCE(windowClass->lpszMenuName),
                              0,
                              ""};
    if (added.menuIsNumber)
        added.menuNumber = reinterpret_cast<std::uintptr_t>(windowClass->lpszMenuName);
    else if (windowClass->lpszMenuName != nullptr)
        added.menuName = windowClass->lpszMenuName;
    Sim::Classes.push_back(added);
    // The size is read after the push, so the first class gets 0xC001; 0 is left to mean failure.
    return static_cast<ATOM>(0xC000 + Sim::Classes.size());
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    SIM_LOG("CreateWindowExA(" + Hex(exStyle) + ", " + Quoted(className) + ", " + Quoted(windowName) + ", " +
            Hex(style) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
            std::to_string(height) + ", " + Sim::Label(parent) + ", " + (menu ? "menu" : "NULL") + ", " +
            InstanceLabel(instance) + ", " + (param ? "param" : "NULL") + ")");
    const Sim::WindowClass* windowClass = className ? Sim::FindClass(className) : nullptr;
    // This is where a failed registration shows itself: the class is not found and no window comes
    // about.
    if (windowClass == nullptr) return nullptr;
    SimWindow window;
    window.className = windowClass->name;
    window.text = windowName ? windowName : "";
    window.style = style;
    window.exStyle = exStyle;
    window.parent = parent;
    window.windowProc = windowClass->windowProc;
    window.visible = (style & WS_VISIBLE) != 0;
    // A menu passed by the caller wins over the class's own, which is loaded by number or by name
    // from the instance that registered the class.
    if (menu != nullptr)
        window.menu = menu;
    else if (windowClass->menuIsNumber && windowClass->menuNumber != 0)
        window.menu = LoadMenuResource(windowClass->instance, MAKEINTRESOURCEA(windowClass->menuNumber));
    else if (!windowClass->menuName.empty())
        window.menu = LoadMenuResource(windowClass->instance, windowClass->menuName.c_str());
    const HWND handle = AddWindow(std::move(window));
    // The window is already in the list, so the handler can use its handle. Both parameters are 0:
    // there is no CREATESTRUCT to read. A result of -1 refuses the window, which then still
    // receives WM_DESTROY.
    if (Deliver(handle, WM_CREATE, 0, 0) == -1) {
        Destroy(handle);
        return nullptr;
    }
    return handle;
}

BOOL WINAPI DestroyWindow(HWND window) {
    SIM_LOG("DestroyWindow(" + Sim::Label(window) + ")");
    if (!Sim::IsWindow(window)) return FALSE;
    Destroy(window);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
    SIM_LOG("ShowWindow(" + Sim::Label(window) + ", " + (command == SW_HIDE ? "SW_HIDE" : std::to_string(command)) +
            ")");
    SimWindow* found = FindWindow(window);
    if (found == nullptr || !found->alive) return FALSE;
    const bool wasVisible = found->visible;
    found->visible = command != SW_HIDE;
    // As in Windows, the result tells whether the window was visible before, not whether the call
    // succeeded.
    return wasVisible;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
    SIM_LOG("SetForegroundWindow(" + Sim::Label(window) + ")");
    if (!Sim::IsWindow(window)) return FALSE;
    Sim::ForegroundWindow = window;
    return TRUE;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SIM_LOG("DefWindowProcA(" + Sim::MessageArguments(window, message, wParam, lParam) + ")");
    switch (message) {
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of this wParam itself, so they are masked off: 0xF142
            // & 0xFFF0 is 0xF140, SC_SCREENSAVE.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) StartScreenSaver();
            // Sent to the window's own procedure, which may handle WM_CLOSE differently; only if
            // that message comes back here is the window destroyed.
            if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_QUERYENDSESSION: return TRUE;
        default: break;
    }
    return Sim::DefaultResult;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    SIM_LOG("GetMessageA(" + Sim::Label(window) + ", " + std::to_string(filterMin) + ", " + std::to_string(filterMax) +
            ")");
    // The window and the filter range are logged but not applied: whatever comes next is returned.
    // Unlike the real function, this one never gives -1.
    return NextMessage(*msg) ? TRUE : FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    SIM_LOG("TranslateMessage(" + Sim::MessageLabel(msg->message) + ")");
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    SIM_LOG("DispatchMessageA(" + Sim::MessageArguments(msg->hwnd, msg->message, msg->wParam, msg->lParam) + ")");
    return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SIM_LOG("PostMessageA(" + Sim::MessageArguments(window, message, wParam, lParam) + ")");
    // A null window is accepted: the message goes to the queue, wakes the loop and is then
    // delivered to nobody.
    if (window != nullptr && !Sim::IsWindow(window)) return FALSE;
    PostQuietly(window, message, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SIM_LOG("SendMessageA(" + Sim::MessageArguments(window, message, wParam, lParam) + ")");
    return Deliver(window, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    SIM_LOG("PostQuitMessage(" + std::to_string(exitCode) + ")");
    Sim::QuitPosted = true;
    Sim::QuitCode = exitCode;
}

DWORD WINAPI GetTickCount(void) {
    SIM_LOG("GetTickCount()");
    // Unsigned, so it wraps: from a start of 0xFFFFFF00, after 0x200 ms the count is 0x100.
    return Sim::ClockStart + Sim::Clock;
}

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    SIM_LOG("RegisterWindowMessageA(" + Quoted(name) + ")");
    if (name == nullptr || *name == 0) return 0;
    // The number is the name's place in the list, so asking again gives the same one: the first
    // name gets 0xC000, the second 0xC001. The list must not be reordered.
    for (std::size_t i = 0; i < Sim::RegisteredMessages.size(); ++i)
        if (Sim::SameText(Sim::RegisteredMessages[i], name)) return static_cast<UINT>(0xC000 + i);
    Sim::RegisteredMessages.push_back(name);
    return static_cast<UINT>(0xC000 + Sim::RegisteredMessages.size() - 1);
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    SIM_LOG("SetTimer(" + Sim::Label(window) + ", " + std::to_string(id) + ", " + std::to_string(elapse) + ", " +
            (callback ? "callback" : "NULL") + ")");
    if (!Sim::IsWindow(window)) return 0;
    // Setting a timer that already runs replaces it and starts its period anew. The callback is
    // only logged; ticks arrive as WM_TIMER.
    std::erase_if(Sim::Timers, [&](const Sim::Timer& timer) { return timer.window == window && timer.id == id; });
    Sim::Timers.push_back({window, id, elapse, Sim::Clock + elapse});
    return id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    SIM_LOG("KillTimer(" + Sim::Label(window) + ", " + std::to_string(id) + ")");
    return std::erase_if(Sim::Timers, [&](const Sim::Timer& timer) { return timer.window == window && timer.id == id; })
               ? TRUE
               : FALSE;
}

// The button a user who just presses Enter chooses: the first one.
static int FirstButton(UINT type) { return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

// Held, the box runs its own loop like a dialog's, so ticks keep coming, until
// the user answers, the program quits, or its owner is destroyed with it.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    SIM_LOG("MessageBoxA(" + Sim::Label(owner) + ", " + Quoted(text) + ", " + Quoted(caption) + ", " + Hex(type) + ")");
    Sim::Boxes.push_back({owner, text ? text : "", caption ? caption : "", type, false, FirstButton(type), Sim::Clock});
    // Not held, the box is answered at once with its first button, and no time passes.
    if (!Sim::BoxesHeld) return FirstButton(type);
    CancelMenu();
    // An index and not a reference: another box opened from within this loop adds to Boxes and may
    // move the records.
    const std::size_t index = Sim::Boxes.size() - 1;
    Sim::Boxes[index].open = true;
    // Stays 0 unless AnswerMessageBox fills it in, so a box ended by a quit or by its owner's
    // destruction returns 0.
    Sim::Boxes[index].answer = 0;
    EnterLoop({Sim::ModalLoop::MessageBox, nullptr});
    MSG msg;
    while (Sim::Boxes[index].open) {
        // Checked before each fetch, as the message just delivered may have destroyed the owner.
        if (owner != nullptr && !Sim::IsWindow(owner)) break;
        if (!NextMessage(msg)) {
            // The quit belongs to the program's main loop, which would otherwise never see it.
            RepostQuit(msg);
            break;
        }
        Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    LeaveLoop();
    Sim::Boxes[index].open = false;
    return Sim::Boxes[index].answer;
}

static BOOL WINAPI ChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action, void* info) {
    SIM_LOG("ChangeWindowMessageFilterEx(" + Sim::Label(window) + ", " + std::to_string(message) + ", " +
            (action == MSGFLT_ALLOW ? std::string("MSGFLT_ALLOW") : std::to_string(action)) + ", " +
            (info ? "pointer" : "NULL") + ")");
    if (!Sim::IsWindow(window)) return FALSE;
    // Erased first, so allowing twice leaves one entry, and any action other than MSGFLT_ALLOW
    // withdraws the permission.
    std::erase(Sim::LetThrough, std::pair{window, message});
    if (action == MSGFLT_ALLOW) Sim::LetThrough.emplace_back(window, message);
    return TRUE;
}

// Vista's: for every window of the process, which the null window stands for here.
static BOOL WINAPI ChangeWindowMessageFilter(UINT message, DWORD action) {
    SIM_LOG("ChangeWindowMessageFilter(" + std::to_string(message) + ", " +
            (action == MSGFLT_ADD ? std::string("MSGFLT_ADD") : std::to_string(action)) + ")");
    std::erase(Sim::LetThrough, std::pair{HWND{nullptr}, message});
    if (action == MSGFLT_ADD) Sim::LetThrough.emplace_back(nullptr, message);
    return TRUE;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    SIM_LOG("GetModuleHandleA(" + Quoted(moduleName) + ")");
    if (moduleName == nullptr) return Sim::Instance();
    // The name is compared whole, so "USER32.DLL" is found but "user32" is not.
    return Sim::SameText(moduleName, "user32.dll") ? reinterpret_cast<HMODULE>(&Sim::User32Module) : nullptr;
}

// The awareness can be declared once; Windows refuses a second declaration.
static bool DeclareAwareness(const char* awareness) {
    if (!Sim::Awareness.empty()) return false;
    Sim::Awareness = awareness;
    return true;
}

static BOOL WINAPI SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT context) {
    const bool perMonitorV2 = context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    SIM_LOG(
        std::string("SetProcessDpiAwarenessContext(") +
        (perMonitorV2 ? "DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2" : Hex(reinterpret_cast<std::uintptr_t>(context))) +
        ")");
    // Any other context is refused before DeclareAwareness is reached, so a later declaration can
    // still succeed.
    return perMonitorV2 && DeclareAwareness("per-monitor v2") ? TRUE : FALSE;
}

static BOOL WINAPI SetProcessDPIAware() {
    SIM_LOG("SetProcessDPIAware()");
    return DeclareAwareness("system") ? TRUE : FALSE;
}

// Finds functions by exact name, case included, and for user32.dll alone; ordinals give null. A
// name listed in MissingFunctions is refused even though it exists here, which lets a caller's
// fallback for an older Windows be tried out.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procedureName) {
    const bool user32 = module == reinterpret_cast<HMODULE>(&Sim::User32Module);
    SIM_LOG("GetProcAddress(" + std::string(user32 ? "user32.dll" : Hex(reinterpret_cast<std::uintptr_t>(module))) +
            ", " + ResourceLabel(procedureName) + ")");
    if (!user32 || IS_INTRESOURCE(procedureName)) return nullptr;
    const std::string name = procedureName;
    if (std::find(Sim::MissingFunctions.begin(), Sim::MissingFunctions.end(), name) != Sim::MissingFunctions.end())
        return nullptr;
    // The functions have different signatures, so the caller must cast the result back to the
    // right type before calling it. An unknown name leaves it null.
    void (*function)() = nullptr;
    if (name == "ChangeWindowMessageFilterEx")
        function = reinterpret_cast<void (*)()>(&ChangeWindowMessageFilterEx);
    else if (name == "ChangeWindowMessageFilter")
        function = reinterpret_cast<void (*)()>(&ChangeWindowMessageFilter);
    else if (name == "SetProcessDpiAwarenessContext")
        function = reinterpret_cast<void (*)()>(&SetProcessDpiAwarenessContext);
    else if (name == "SetProcessDPIAware")
        function = reinterpret_cast<void (*)()>(&SetProcessDPIAware);
    return reinterpret_cast<FARPROC>(function);
}

void WINAPI InitCommonControls(void) {
    SIM_LOG("InitCommonControls()");
    Sim::CommonControls = true;
}
