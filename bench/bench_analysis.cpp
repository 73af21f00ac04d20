// The firing analysis of a record, compared with a full drawing of the same
// record at the main window's usual size: showing the analysis beside the
// graph must not make showing a record noticeably slower.

#include "FurnaceFileGenerator.h"
#include "analysis/FiringAnalysis.h"
#include "analysis/ProgramTimeline.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 500;

// range(0): the kind of firing, range(1): its number of points (-1: one a
// second for the whole program).
TKAV Firing(const benchmark::State &state)
{
    TKAV kav;
    const auto kind = static_cast<TFiringKind>(state.range(0));
    ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(kind, int(state.range(1)))), kav);
    return kav;
}

void FiringArgs(benchmark::internal::Benchmark *b)
{
    b->Args({int(TFiringKind::Press), 3600});
    b->Args({int(TFiringKind::Sintering), -1});
    b->Args({int(TFiringKind::Sintering), 36000});
}

// Processor time of this thread in microseconds, as the graph benchmarks
// measure it: the machine may be shared.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void BM_AnalyseFiring(benchmark::State &state)
{
    const TKAV kav = Firing(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseFiring(kav));
    state.counters["points"] = double(kav.BurnDataPoints.Count());
}
BENCHMARK(BM_AnalyseFiring)->Apply(FiringArgs)->Unit(benchmark::kMicrosecond);

// The set-point at every data point, as a drawing of the programmed curve needs it.
void BM_SetPointAtEveryPoint(benchmark::State &state)
{
    const TKAV kav = Firing(state);
    for (auto _ : state) {
        const TProgramTimeline timeline(kav.BurnProgramSteps);
        double sum = 0;
        for (const TBurnDataPoint &p : kav.BurnDataPoints.Items())
            sum += timeline.SetPoint(p.iBDP_TimeStamp).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SetPointAtEveryPoint)->Apply(FiringArgs)->Unit(benchmark::kMicrosecond);

// The counter ratio_to_render compares the processor time of one analysis
// with that of one full drawing of the same record (mean of 50), measured in
// the same run; it must stay at or below 0.2.
void BM_AnalysisAgainstRender(benchmark::State &state)
{
    const TKAV kav = Firing(state);
    TGauge gauge;
    gauge.ResizeGraphBitmap(kWidth, kHeight);
    gauge.GraphBackground = GraphBackgroundPicture();
    const auto render = [&] { gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, kWidth, kHeight}, kav, true); };
    render(); // warm the font and picture caches like a window that has drawn once
    constexpr int kRenders = 50;
    double start = ThreadMicroseconds();
    for (int i = 0; i < kRenders; ++i)
        render();
    const double renderTime = (ThreadMicroseconds() - start) / kRenders;

    int64_t analyses = 0;
    start = ThreadMicroseconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyseFiring(kav));
        ++analyses;
    }
    const double analysisTime = (ThreadMicroseconds() - start) / double(std::max<int64_t>(analyses, 1));
    state.counters["points"] = double(kav.BurnDataPoints.Count());
    state.counters["render_cpu_us"] = renderTime;
    state.counters["analysis_cpu_us"] = analysisTime;
    state.counters["ratio_to_render"] = analysisTime / renderTime;
}
BENCHMARK(BM_AnalysisAgainstRender)->Apply(FiringArgs)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A drawing with the programmed curve behind the measured one, the set-points
// worked out anew each time as a change of record needs them.
void BM_RenderGraphWithSetPoint(benchmark::State &state)
{
    const TKAV kav = Firing(state);
    TGauge gauge;
    gauge.ResizeGraphBitmap(kWidth, kHeight);
    gauge.GraphBackground = GraphBackgroundPicture();
    for (auto _ : state) {
        gauge.SetPointCurve = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
        gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, kWidth, kHeight}, kav, true);
    }
}
BENCHMARK(BM_RenderGraphWithSetPoint)->Apply(FiringArgs)->Unit(benchmark::kMicrosecond);

// The same drawings without it, for comparison.
void BM_RenderGraphWithoutSetPoint(benchmark::State &state)
{
    const TKAV kav = Firing(state);
    TGauge gauge;
    gauge.ResizeGraphBitmap(kWidth, kHeight);
    gauge.GraphBackground = GraphBackgroundPicture();
    for (auto _ : state)
        gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, kWidth, kHeight}, kav, true);
}
BENCHMARK(BM_RenderGraphWithoutSetPoint)->Apply(FiringArgs)->Unit(benchmark::kMicrosecond);

} // namespace
