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
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray &furnaceBytes()
{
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
    static const TLineList lines = TLineList::FromBytes(furnaceBytes());
    return lines;
}

void setCounters(benchmark::State &state)
{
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
    ReadProcessData(furnaceLines(), kav);
    for (auto _ : state) {
        QStringList lines;
        WriteProcessData(lines, kav);
        benchmark::DoNotOptimize(lines);
    }
    setCounters(state);
}
BENCHMARK(BM_WriteProcessData)->Unit(benchmark::kMicrosecond);

} // namespace
