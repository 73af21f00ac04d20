// Statistics over a generated database of encrypted firings of 3,600 points:
// the first run (every record read, hashed, decrypted, analysed and cached,
// on the global thread pool), the floor it is measured against (every record
// file read and decrypted on the same pool, nothing else), and a second run
// on a warm cache (every record file read and hashed, the rows from the
// cache). Wall-clock time: the work is spread over the pool.
//
// The database has KAVISTO_BENCH_STATS_RECORDS records (default 300; 5,000
// for the figures of record). Generating it takes a while.
#include "BenchSupport.h"
#include "FurnaceFileGenerator.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "processdata/ProcessData.h"
#include "stats/StatsRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>

namespace {

int recordCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KAVISTO_BENCH_STATS_RECORDS", &ok);
    return ok && n > 0 ? n : 300;
}

struct TStatsDatabase {
    QTemporaryDir dir;
    TKAVDataBase db;
    QStringList files;

    TStatsDatabase()
    {
        const QString index = dir.path() + QStringLiteral("/Stats.dat");
        // A few measured curves (their noise differs by seed), each under
        // many headers: generating 3,600 points per record would take longer
        // than the benchmark.
        std::vector<TKAV> curves;
        for (quint32 seed = 1; seed <= 8; ++seed) {
            TKAV kav;
            ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(TFiringKind::Press, 3600, seed)), kav);
            curves.push_back(kav);
        }
        const int n = recordCount();
        files = WriteEncryptedBenchDatabase(
            index, n,
            [&](int i) {
                TKAV kav = curves[static_cast<size_t>(i) % curves.size()];
                kav.strDeviceType = QStringLiteral("EP %1").arg(3000 + i % 3 * 1000);
                kav.str60serial_number = QStringLiteral("SN-%1").arg(i % 7);
                kav.str60user_name = QStringLiteral("User %1").arg(i % 5);
                kav.str60date_time = BenchFiringDate(i, 2020, 6);
                kav.str60job_number = QStringLiteral("A-%1").arg(i);
                TLineList lines;
                WriteProcessData(lines, kav);
                return lines.ToBytes();
            },
            [](int i) { return QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')); });
        if (!db.OpenDB(index, TKAVDataBase::TOpenMode::Read) || db.Count() != n)
            qFatal("the bench database does not open");
    }

    QString cacheFolder() const { return dir.path() + QStringLiteral("/cache"); }
};

TStatsDatabase &statsDatabase()
{
    static TStatsDatabase fixture;
    return fixture;
}

void BM_StatsDecryptFloor(benchmark::State &state)
{
    TStatsDatabase &fixture = statsDatabase();
    std::atomic<qint64> plainBytes = 0;
    for (auto _ : state) {
        QtConcurrent::blockingMap(QThreadPool::globalInstance(), fixture.files, [&](const QString &path) {
            QByteArray stored;
            QByteArray plain;
            FileStore::ReadFile(path, stored);
            CryptStream(stored, plain, kCryptDecrypt);
            plainBytes += plain.size();
        });
    }
    state.counters["records"] = static_cast<double>(fixture.files.size());
}
BENCHMARK(BM_StatsDecryptFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatsFirstRun(benchmark::State &state)
{
    TStatsDatabase &fixture = statsDatabase();
    TStatsRunOptions options;
    options.CacheFolder = fixture.cacheFolder();
    int analysed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(fixture.cacheFolder()).removeRecursively();
        state.ResumeTiming();
        analysed = CollectStatsRecords(fixture.db, options).Analysed;
    }
    if (analysed != fixture.db.Count())
        state.SkipWithError("not every record was analysed");
    state.counters["records"] = static_cast<double>(fixture.files.size());
}
BENCHMARK(BM_StatsFirstRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatsWarmRun(benchmark::State &state)
{
    TStatsDatabase &fixture = statsDatabase();
    TStatsRunOptions options;
    options.CacheFolder = fixture.cacheFolder();
    CollectStatsRecords(fixture.db, options);
    int fromCache = 0;
    for (auto _ : state)
        fromCache = CollectStatsRecords(fixture.db, options).FromCache;
    if (fromCache != fixture.db.Count())
        state.SkipWithError("not every row came from the cache");
    state.counters["records"] = static_cast<double>(fixture.files.size());
}
BENCHMARK(BM_StatsWarmRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
