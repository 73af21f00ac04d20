// Firing reports of many records in one PDF, written page by page: the time
// per page against one RenderGraph of the same record at 1200 x 500 plus
// reading the record, and the peak memory of the process.
//
// KAVISTO_BENCH_REPORT_RECORDS sets the number of records (default 20; the
// quality bar is stated for 1000). For a peak memory of the report alone run
// the benchmark by itself: kavisto-bench --benchmark_filter=BM_ReportPages

#include "FurnaceFileGenerator.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"
#include "report/ReportPdfWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

namespace {

int ReportRecordCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("KAVISTO_BENCH_REPORT_RECORDS", &ok);
    return ok && count > 0 ? count : 20;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_ReportPages(benchmark::State &state)
{
    const int count = ReportRecordCount();
    QTemporaryDir folder;
    TKAVDataBase db;
    if (!folder.isValid() || !db.OpenDB(folder.filePath(QStringLiteral("Lab.dat")), TKAVDataBase::TOpenMode::Create)) {
        state.SkipWithError("no database");
        return;
    }
    // The four kinds of firing in turn, as a lab's month would mix them.
    const QList<TFiringKind> kinds = AllFiringKinds();
    for (int i = 0; i < count; ++i) {
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(kinds[i % kinds.size()], -1, quint32(i + 1))), kav);
        TLineList lines;
        WriteProcessData(lines, kav);
        db.Add(lines, QStringLiteral("firing-%1.txt").arg(i));
    }
    const auto readRecord = [&](int i, TKAV &kav) {
        QByteArray bytes;
        const bool ok = db.RecordBytes(i, bytes);
        ReadProcessData(TLineList::FromBytes(bytes), kav);
        return ok;
    };

    // The yardstick: read each record and draw it once at 1200 x 500.
    const auto yardStart = std::chrono::steady_clock::now();
    TGauge gauge;
    gauge.ResizeGraphBitmap(1200, 500);
    gauge.GraphBackground = GraphBackgroundPicture();
    for (int i = 0; i < count; ++i) {
        TKAV kav;
        readRecord(i, kav);
        gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, 1200, 500}, kav, true);
    }
    const double yardstick = Seconds(std::chrono::steady_clock::now() - yardStart) / count;

    TReportSource source;
    source.Count = count;
    source.Read = [&](int i, TKAV &kav, QString &name, QString &) {
        name = db.RecordOrgName(i);
        return readRecord(i, kav);
    };
    const QString pdf = folder.filePath(QStringLiteral("reports.pdf"));
    double perPage = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString error;
        if (WriteFiringReportPdf(pdf, source, TReportOptions{}, {}, error) != TReportResult::Written) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        perPage = Seconds(std::chrono::steady_clock::now() - start) / count;
    }
    state.counters["pages"] = count;
    state.counters["page_ms"] = perPage * 1000;
    state.counters["yardstick_ms"] = yardstick * 1000;
    state.counters["page_over_yardstick"] = perPage / yardstick;
    state.counters["time_bar_met"] = perPage <= 3 * yardstick ? 1 : 0;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    state.counters["memory_bar_met"] = PeakResidentMegabytes() < 300 ? 1 : 0;
    state.counters["pdf_mb"] = QFileInfo(pdf).size() / 1048576.0;
}
BENCHMARK(BM_ReportPages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
