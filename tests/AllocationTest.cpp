// A watch tick allocates nothing: the global allocation functions of this
// binary count while a test asks them to, and many ticks of every path, the
// call log off, find the count still at zero.
#include "ProgramState.h"
#include "TickPaths.h"
#include "sim/SimDesktop.h"
#include "res/ResourceIds.h"
#include "shared/Settings.h"
#include "app/MainWindow.h"
#include "tray/Tray.h"
#include "app/TrayMenu.h"
#include "watch/Watch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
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

using TickPaths::TickPath;
using TickPaths::Window;

std::string TestName(const testing::TestParamInfo<TickPath>& info) {
    std::string name = info.param.name;
    std::erase(name, '/');
    return name;
}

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
    TickPaths::Prepare(path);
    const long allocations = AllocationsDuring([&] {
        for (int tick = 0; tick < 1000; ++tick) TickPaths::Tick(path);
    });
    EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, TickAllocationTest, testing::ValuesIn(TickPaths::Paths), TestName);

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
