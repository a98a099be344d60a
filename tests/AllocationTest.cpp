// A watch tick allocates nothing: the global allocation functions of this
// binary count while a test asks them to, and many ticks of every path, the
// call log off, find the count still at zero.
#include "ProgramState.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "shell/Tray.h"
#include "shell/TrayMenu.h"
#include "watch/Watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <ostream>
#include <vector>

namespace {

// Off but for the few spans a test measures, so every other test of the
// binary pays one test of a flag per allocation. The tests run on one thread.
bool Counting = false;
long Allocations = 0;

void* Allocate(std::size_t size) {
    if (Counting) ++Allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (Counting) ++Allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Allocations made while the action runs.
template <typename Action>
long AllocationsDuring(Action action) {
    Allocations = 0;
    Counting = true;
    action();
    Counting = false;
    return Allocations;
}

const HWND Window = reinterpret_cast<HWND>(0x1234);

struct TickPath {
    const char* name;
    POINT cursor;
    std::int32_t active, iconHidden;
    // The watcher's state before every tick; a Sleep Never visit holds the flag and the display.
    std::int32_t dwell, launched, suppressed;
};

void PrintTo(const TickPath& path, std::ostream* out) { *out << path.name; }

// The default corners on the default 640 x 480 screen.
const TickPath Paths[] = {
    {"NoCorner", {320, 240}, 1, 0, 0, 0, 0},
    {"NoCornerGivesTheFlagBack", {320, 240}, 1, 0, 0, 0, 1},
    {"NoCornerIconHidden", {320, 240}, 1, 1, 0, 0, 0},
    {"SleepNowFirstTick", {0, 0}, 1, 0, 0, 0, 0},
    {"SleepNowFirstTickIconHidden", {0, 0}, 1, 1, 0, 0, 0},
    {"SleepNowStart", {0, 0}, 1, 0, 1, 0, 0},
    {"SleepNowInsideVisit", {0, 0}, 1, 0, 2, 1, 0},
    {"SleepNeverFirstTick", {639, 479}, 1, 0, 0, 0, 0},
    {"SleepNeverFirstTickIconHidden", {639, 479}, 1, 1, 0, 0, 0},
    {"SleepNeverInsideVisit", {639, 479}, 1, 0, 0, 0, 1},
    {"Inactive", {0, 0}, 0, 0, 0, 0, 0},
};

class TickAllocationTest : public testing::TestWithParam<TickPath> {
protected:
    void SetUp() override {
        ResetProgramState();
        Sim::SetCallLog(false);
        // The desktop reads its resource file on the first image load, here.
        LeaveAsStarted(Window, true);
    }
};

TEST(AllocationCounter, SeesAnAllocationMadeWhileCounting) {
    void* volatile block = nullptr;
    EXPECT_EQ(AllocationsDuring([&] { block = ::operator new(16); }), 1);
    ::operator delete(block);
    EXPECT_EQ(AllocationsDuring([] { std::vector<int> numbers(8); }), 1);
}

TEST_P(TickAllocationTest, ManyTicksAllocateNothing) {
    const TickPath& path = GetParam();
    Active = path.active;
    IconHidden = path.iconHidden;
    Sim::MoveCursor(path.cursor.x, path.cursor.y);
    const long allocations = AllocationsDuring([&] {
        for (int tick = 0; tick < 1000; ++tick) {
            DwellTicks = path.dwell;
            SaverLaunched = path.launched;
            SaverSuppressed = path.suppressed;
            DisplayRequested = path.suppressed != 0;
            WatchCorners(Window);
        }
    });
    EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TickAllocationTest, testing::ValuesIn(Paths),
                         [](const testing::TestParamInfo<TickPath>& info) { return info.param.name; });

// Visits as the user makes them: each corner, one into the other, out again,
// with the icon shown and hidden, and a stretch with watching switched off.
TEST_F(TickAllocationTest, VisitsOfEveryKindAllocateNothing) {
    const POINT route[] = {{320, 240}, {0, 0},     {0, 0},     {0, 0}, {639, 479}, {0, 0},
                           {320, 240}, {639, 479}, {639, 479}, {0, 0}, {0, 0},     {320, 240}};
    const long allocations = AllocationsDuring([&] {
        for (int round = 0; round < 100; ++round) {
            IconHidden = round % 2;
            Active = round % 10 == 9 ? 0 : 1;
            for (const POINT& cursor : route) {
                Sim::MoveCursor(cursor.x, cursor.y);
                WatchCorners(Window);
            }
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(Sim::SaverStarts(), 0);
}

}  // namespace
