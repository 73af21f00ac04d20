// Process-data figures on one furnace file (the one named on the command line,
// else a generated 3,600-point ceramic firing): decoding the bytes into lines,
// the full read, the header read and the canonical write. The reader is meant
// to cost at most three times the decoding, the header read at most a fifth
// of the full read.

#include "BenchSupport.h"
#include "FurnaceFileGenerator.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QByteArray &furnaceBytes()
{
    // The bytes are read once, on first use. BenchFurnaceFile must therefore be set before any
    // benchmark or RecordReaderFigures runs; later changes are ignored. If the file cannot be
    // opened, the program exits with status 1.
    static const QByteArray bytes = [] {
        if (BenchFurnaceFile().isEmpty())
            return GenerateFurnaceFile(TFiringKind::CeramicOneRise, 3600);
        QFile file(BenchFurnaceFile());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(BenchFurnaceFile()));
            std::exit(1);
        }
        return file.readAll();
    }();
    return bytes;
}

const TLineList &furnaceLines()
{
    // The lines are split once from the cached bytes and shared by every benchmark here.
    static const TLineList lines = TLineList::FromBytes(furnaceBytes());
    return lines;
}

void setCounters(benchmark::State &state)
{
    // Bytes processed is iterations × file size, which gives a throughput figure.
    state.SetBytesProcessed(state.iterations() * furnaceBytes().size());
    state.counters["lines"] = furnaceLines().Count();
}

void BM_DecodeAndSplitLines(benchmark::State &state)
{
    for (auto _ : state) {
        TLineList lines = TLineList::FromBytes(furnaceBytes());
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
BENCHMARK(BM_DecodeAndSplitLines)->Unit(benchmark::kMicrosecond);

void BM_ReadProcessData(benchmark::State &state)
{
    const TLineList &lines = furnaceLines();
    // kav is reused across iterations. The points counter comes from the last read.
    TKAV kav;
    for (auto _ : state) {
        ReadProcessData(lines, kav);
        benchmark::DoNotOptimize(kav);
    }
    setCounters(state);
    state.counters["points"] = kav.BurnDataPoints.Count();
}
BENCHMARK(BM_ReadProcessData)->Unit(benchmark::kMicrosecond);

void BM_ReadProcessHeader(benchmark::State &state)
{
    const TLineList &lines = furnaceLines();
    TKAV kav;
    for (auto _ : state) {
        ReadProcessHeader(lines, kav);
        benchmark::DoNotOptimize(kav);
    }
    setCounters(state);
}
BENCHMARK(BM_ReadProcessHeader)->Unit(benchmark::kMicrosecond);

void BM_WriteProcessData(benchmark::State &state)
{
    TKAV kav;
    // The file is read once outside the loop, so only writing is timed, into a fresh list on each
    // iteration.
    ReadProcessData(furnaceLines(), kav);
    for (auto _ : state) {
        QStringList lines;
        WriteProcessData(lines, kav);
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
BENCHMARK(BM_WriteProcessData)->Unit(benchmark::kMicrosecond);

// Median microseconds of one call of work over many runs.
template <typename Work>
double medianMicroseconds(Work work)
{
    // An odd number of runs puts the median at one element, index 150.
    constexpr int kRuns = 301;
    std::vector<double> times;
    times.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // nth_element places the median without sorting the whole vector.
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

} // namespace

void RecordReaderFigures(const std::string &processState)
{
    // The register state is read before any timed work, so it reflects the process as the caller
    // left it.
    benchmark::AddCustomContext("upper_ymm_in_use_" + processState, UpperVectorStateInUse());
    const double split = medianMicroseconds([] {
        TLineList lines = TLineList::FromBytes(furnaceBytes());
        benchmark::DoNotOptimize(lines);
    });
    TKAV kav;
    const double read = medianMicroseconds([&kav] {
        ReadProcessData(furnaceLines(), kav);
        benchmark::DoNotOptimize(kav);
    });
    // Keys carry the caller's suffix: processState "x" gives "decode_split_us_x". std::to_string
    // writes six decimals.
    benchmark::AddCustomContext("decode_split_us_" + processState, std::to_string(split));
    benchmark::AddCustomContext("read_process_data_us_" + processState, std::to_string(read));
}
