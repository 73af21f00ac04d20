// Repairs and duplicate fingerprints over a generated database of encrypted
// firings of 3,600 points: rebuilding a deleted index from the record files
// (every file read, decrypted and its header read for the firing's date),
// making the fingerprint cache with none on disk (every record read,
// decrypted, parsed, written canonically and hashed), and bringing a warm
// cache up to date (every record file read and hashed only).
//
// The database has KAVISTO_BENCH_REPAIR_RECORDS records (default 300).
#include "BenchSupport.h"
#include "FurnaceFileGenerator.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "database/DatabaseLock.h"
#include "database/FingerprintCache.h"
#include "database/IndexRebuild.h"
#include "processdata/ProcessData.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A missing, unparsable, zero or negative value falls back to 300 records.
int recordCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KAVISTO_BENCH_REPAIR_RECORDS", &ok);
    return ok && n > 0 ? n : 300;
}

struct TRepairDatabase {
    // dir comes first, so the temporary folder exists before the constructor writes into it.
    QTemporaryDir dir;
    QString index;
    TKAVDataBase db;

    TRepairDatabase()
    {
        index = dir.path() + QStringLiteral("/Repair.dat");
        TKAV curve;
        // A single firing is read once. Each record is a copy of it with only the date changed.
        ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(TFiringKind::Press, 3600, 1)), curve);
        const int n = recordCount();
        WriteEncryptedBenchDatabase(
            index, n,
            [&](int i) {
                TKAV kav = curve;
                // Dates repeat every 84 records, the least common multiple of 6, 12 and 28, so
                // records 0 and 84 share a date.
                kav.str60date_time = BenchFiringDate(i, 2020, 6);
                TLineList lines;
                WriteProcessData(lines, kav);
                return lines.ToBytes();
            },
            [](int i) {
                // The name is "R" plus five base-26 letters of i, least significant first. For
                // example, i = 27 gives "Rbbaaa". Names stay unique below 26^5 = 11,881,376
                // records.
                QString name = QStringLiteral("R");
                for (int k = i, d = 0; d < 5; ++d, k /= 26)
                    name += QChar(u'a' + k % 26);
                return name;
            });
        // A failed open or a record count different from n ends the program.
        if (!db.OpenDB(index, TKAVDataBase::TOpenMode::Read) || db.Count() != n)
            qFatal("the bench database does not open");
    }

    QString cacheFolder() const { return dir.path() + QStringLiteral("/cache"); }
};

TRepairDatabase &repairDatabase()
{
    // All three benchmarks share one fixture, built on first use outside the timed loops.
    static TRepairDatabase fixture;
    return fixture;
}

void BM_RebuildDeletedIndex(benchmark::State &state)
{
    TRepairDatabase &fixture = repairDatabase();
    // The lock is held for the whole benchmark and passed to RebuildIndex. If it is not acquired,
    // the run is skipped.
    TDatabaseLock lock(fixture.index);
    if (lock.TryLock() != TDatabaseLock::TResult::Acquired) {
        state.SkipWithError("no lock");
        return;
    }
    int recovered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting the index is not timed. Each iteration then rebuilds it from the record files
        // alone.
        QFile::remove(fixture.index);
        state.ResumeTiming();
        recovered = RebuildIndex(fixture.index, lock).Recovered;
    }
    // The count from the last rebuild is compared with the count of the database opened during
    // setup.
    if (recovered != fixture.db.Count())
        state.SkipWithError("not every record was recovered");
    state.counters["records"] = fixture.db.Count();
}
BENCHMARK(BM_RebuildDeletedIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FingerprintsWithoutCache(benchmark::State &state)
{
    TRepairDatabase &fixture = repairDatabase();
    int computed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the cache folder forces every record to be fingerprinted again in each
        // iteration.
        QDir(fixture.cacheFolder()).removeRecursively();
        state.ResumeTiming();
        computed = TFingerprintCache(fixture.db, fixture.cacheFolder()).Computed();
    }
    if (computed != fixture.db.Count())
        state.SkipWithError("not every record was fingerprinted");
    state.counters["records"] = fixture.db.Count();
}
BENCHMARK(BM_FingerprintsWithoutCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FingerprintsWarmCache(benchmark::State &state)
{
    TRepairDatabase &fixture = repairDatabase();
    // This untimed first build fills the cache, so each timed pass should compute nothing.
    TFingerprintCache(fixture.db, fixture.cacheFolder());
    int computed = -1;
    for (auto _ : state)
        computed = TFingerprintCache(fixture.db, fixture.cacheFolder()).Computed();
    // computed starts at −1, so a run with no iterations is also reported as an error.
    if (computed != 0)
        state.SkipWithError("the warm cache was not used");
    state.counters["records"] = fixture.db.Count();
}
BENCHMARK(BM_FingerprintsWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
