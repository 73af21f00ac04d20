// The firing-curve graph: a full drawing at the main window's usual size, its
// parts, and a pointer move (point lookup plus read-out) compared with it.

#include "core/DataTypes.h"
#include "gauge/Gauge.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 500;

// A press firing with one point a second for 3,600 points, stretched to
// `count` points: pre-heat, rise, hold under vacuum, press, cool down.
TKAV PressFiring(int count, bool withPress = true)
{
    TKAV kav;
    kav.bVacuumExists = withPress;
    kav.bPressureExists = withPress;
    kav.BurnDataPoints.Reserve(count);
    const double stretch = count / 3600.0;
    for (int i = 0; i < count; ++i) {
        const double t = i / stretch;
        double temperature = t < 300 ? 700 : t < 520 ? 700 + (t - 300) : t < 2400 ? 920 : 920 - (t - 2400) * 0.4;
        temperature += 2 * std::sin(t / 7.0);
        const int vacuum = t > 200 && t < 2400 ? std::min(98, int((t - 200) / 2)) : 0;
        const bool pressing = t > 900 && t < 2100;
        const int compression = pressing ? 3500 + int(50 * std::sin(t / 30)) : 0;
        const int distance = t <= 900 ? 0 : std::min(65, int((t - 900) / 10));
        kav.BurnDataPoints.Add(TBurnDataPoint{i, int(temperature), vacuum, compression, distance});
    }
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
    TGraphFixture f(PressFiring(0));
    f.kav.bPressureExists = f.kav.bVacuumExists = true;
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

// Processor time of the whole process in microseconds: the machine may be
// shared, so wall-clock time would compare other programs' load.
double ProcessMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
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
    double start = ProcessMicroseconds();
    for (int i = 0; i < kRenders; ++i)
        f.Render();
    const double render = (ProcessMicroseconds() - start) / kRenders;

    const TGraphState &s = f.gauge.GraphState;
    int x = s.PlotLeft + 1;
    const int y = (s.PlotTop + s.PlotBottom) / 2;
    int64_t moves = 0;
    start = ProcessMicroseconds();
    for (auto _ : state) {
        const TGraphPointValues values = f.gauge.LookupGraphPoint(x, y, f.kav.BurnDataPoints);
        f.gauge.DrawGraphReadout(f.gauge.GraphBitmap, f.kav, values);
        x = x >= s.PlotRight ? s.PlotLeft + 1 : x + 1;
        ++moves;
    }
    const double move = (ProcessMicroseconds() - start) / double(std::max<int64_t>(moves, 1));
    state.counters["render_cpu_us"] = render;
    state.counters["move_cpu_us"] = move;
    state.counters["ratio_to_render"] = move / render;
}
BENCHMARK(BM_PointerMove)->Arg(3600)->Unit(benchmark::kMicrosecond);

} // namespace
