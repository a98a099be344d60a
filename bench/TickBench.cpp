// What one watch tick costs on the simulated desktop: the hit test alone,
// then WatchCorners on each of its paths, platform calls included.
#include "tests/TickPaths.h"

#include <benchmark/benchmark.h>

namespace {

struct HitCase {
    const char* name;
    Corner corner;
    std::int32_t x, y;
};

constexpr HitCase HitCases[] = {
    {.name = "CursorInCorner/NoCorner", .corner = TopLeft, .x = 320, .y = 240},
    {.name = "CursorInCorner/InCorner", .corner = BottomRight, .x = 639, .y = 479},
    {.name = "CursorInCorner/CornerUnset", .corner = NoCorner, .x = 0, .y = 0},
};

void HitTest(benchmark::State& state, HitCase hit) {
    std::int32_t width = 640, height = 480, size = 3;
    for (auto _ : state) {
        // Opaque inputs, so that no call is folded away or hoisted.
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(CursorInCorner(hit.corner, hit.x, hit.y, width, height, size));
    }
}

void WatchTick(benchmark::State& state, TickPaths::TickPath path) {
    TickPaths::Prepare(path);
    TickPaths::Tick(path);  // warm: the resource file is read on the first icon load
    for (auto _ : state) benchmark::DoNotOptimize(TickPaths::Tick(path));
}

}  // namespace

int main(int argc, char** argv) {
    for (const HitCase& hit : HitCases) benchmark::RegisterBenchmark(hit.name, HitTest, hit);
    for (const TickPaths::TickPath& path : TickPaths::Paths)
        benchmark::RegisterBenchmark((std::string("WatchCorners/") + path.name).c_str(), WatchTick, path);
#if defined(__SANITIZE_ADDRESS__)
    benchmark::AddCustomContext("dozwell", "built with sanitizers: configure with -DDOZWELL_SANITIZE=OFF");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
