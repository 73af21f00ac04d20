// The firing-curve graph: a full drawing at the main window's usual size, its
// parts, and a pointer move (point lookup plus read-out) compared with it.

#include "FurnaceFileGenerator.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 500;

// A press firing as a furnace writes it, one point a second, read like an
// imported file; longer than the program, the furnace idles and cools down.
// Without press data only the temperature curve is drawn.
TKAV PressFiring(int count, bool withPress = true)
{
    TKAV kav;
    ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(TFiringKind::Press, count)), kav);
    if (!withPress)
        kav.bPressureExists = kav.bVacuumExists = false;
    return kav;
}

struct TGraphFixture {
    TGauge gauge;
    TKAV kav;
    explicit TGraphFixture(TKAV firing, bool background = true) : kav(std::move(firing))
    {
        gauge.ResizeGraphBitmap(kWidth, kHeight);
        if (background)
            gauge.GraphBackground = GraphBackgroundPicture();
    }
    void Render() { gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, kWidth, kHeight}, kav, true); }
};

void BM_RenderGraph(benchmark::State &state)
{
    TGraphFixture f(PressFiring(int(state.range(0))));
    for (auto _ : state)
        f.Render();
    state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_RenderGraph)->Arg(3600)->Arg(36000)->Unit(benchmark::kMicrosecond);

// Dragging the zoom control: every position redraws at another zoom.
void BM_RenderGraphZoomDrag(benchmark::State &state)
{
    TGraphFixture f(PressFiring(int(state.range(0))));
    int zoom = 1;
    for (auto _ : state) {
        f.gauge.SetGraphView(zoom, 11 - zoom, (zoom - 1) / 2.0, (10 - zoom) / 2.0);
        f.Render();
        zoom = zoom % 10 + 1;
    }
}
BENCHMARK(BM_RenderGraphZoomDrag)->Arg(36000)->Unit(benchmark::kMicrosecond);

// The parts of a drawing, by leaving things out: no points (background,
// axes, grid, scales, time labels), no background picture, one curve only.
void BM_RenderGraphNoPoints(benchmark::State &state)
{
    TGraphFixture f(PressFiring(3600));
    f.kav.BurnDataPoints.Clear();
    for (auto _ : state)
        f.Render();
}
BENCHMARK(BM_RenderGraphNoPoints)->Unit(benchmark::kMicrosecond);

void BM_RenderGraphWhiteBackground(benchmark::State &state)
{
    TGraphFixture f(PressFiring(int(state.range(0))), false);
    for (auto _ : state)
        f.Render();
}
BENCHMARK(BM_RenderGraphWhiteBackground)->Arg(36000)->Unit(benchmark::kMicrosecond);

void BM_RenderGraphTemperatureOnly(benchmark::State &state)
{
    TGraphFixture f(PressFiring(int(state.range(0)), false));
    for (auto _ : state)
        f.Render();
}
BENCHMARK(BM_RenderGraphTemperatureOnly)->Arg(3600)->Arg(36000)->Unit(benchmark::kMicrosecond);

// Processor time of this thread in microseconds: the machine may be shared,
// so wall-clock time would compare other programs' load. Helper threads the
// painter starts for large fills are left out, which only makes a drawing
// look cheaper and the comparison below stricter.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// A pointer move over the plot: lookup and read-out at the next pixel. The
// counter ratio_to_render compares its processor time with that of a full
// drawing of the same record (mean of 50), measured in the same run.
void BM_PointerMove(benchmark::State &state)
{
    TGraphFixture f(PressFiring(int(state.range(0))));
    f.Render(); // warm the font and picture caches like a window that has drawn once
    constexpr int kRenders = 50;
    double start = ThreadMicroseconds();
    for (int i = 0; i < kRenders; ++i)
        f.Render();
    const double render = (ThreadMicroseconds() - start) / kRenders;

    const TGraphState &s = f.gauge.GraphState;
    int x = s.PlotLeft + 1;
    const int y = (s.PlotTop + s.PlotBottom) / 2;
    int64_t moves = 0;
    start = ThreadMicroseconds();
    for (auto _ : state) {
        const TGraphPointValues values = f.gauge.LookupGraphPoint(x, y, f.kav.BurnDataPoints);
        f.gauge.DrawGraphReadout(f.gauge.GraphBitmap, f.kav, values);
        x = x >= s.PlotRight ? s.PlotLeft + 1 : x + 1;
        ++moves;
    }
    const double move = (ThreadMicroseconds() - start) / double(std::max<int64_t>(moves, 1));
    state.counters["render_cpu_us"] = render;
    state.counters["move_cpu_us"] = move;
    state.counters["ratio_to_render"] = move / render;
}
BENCHMARK(BM_PointerMove)->Arg(3600)->Unit(benchmark::kMicrosecond);

} // namespace
