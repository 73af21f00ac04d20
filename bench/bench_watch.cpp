// The watched import folder: what one file costs when it comes in through the
// folder (the fingerprint cache follows the database, the file is checked
// against every record, imported without moving the cursor, fingerprinted and
// moved to "importiert") against the plain import of the same kind of file
// into the same database, and one look at a folder full of files.
//
// The database has KAVISTO_BENCH_WATCH_RECORDS encrypted records of 3,600
// points (default 1,000), each a file of its own, so the cache reads real
// records.
#include "BenchSupport.h"
#include "FurnaceFileGenerator.h"
#include "database/Database.h"
#include "database/FingerprintCache.h"
#include "import/FileImport.h"
#include "import/ImportFolderScan.h"
#include "import/WatchedFileImport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

int recordCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KAVISTO_BENCH_WATCH_RECORDS", &ok);
    return ok && n > 0 ? n : 1000;
}

struct TWatchDatabase {
    QTemporaryDir dir;
    TKAVDataBase db{nullptr, true};
    QString inbox;
    quint32 nextSeed = 1;

    TWatchDatabase()
    {
        inbox = dir.path() + QStringLiteral("/inbox");
        QDir().mkpath(inbox);
        const QString index = dir.path() + QStringLiteral("/Lab.dat");
        if (!db.OpenDB(index, TKAVDataBase::TOpenMode::Create))
            qFatal("the bench database does not open");
        const int n = recordCount();
        for (int i = 0; i < n; ++i)
            if (ImportProcessDataFile(db, NextFile()).Outcome != TImportOutcome::Added)
                qFatal("the bench database cannot be filled");
    }

    // A furnace file of a firing not yet in the database.
    QString NextFile()
    {
        const quint32 seed = nextSeed++;
        const QString path = inbox + QStringLiteral("/firing%1.dat").arg(seed);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(GenerateFurnaceFile(TFiringKind::Press, 3600, seed)) < 0)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString cacheFolder() const { return dir.path() + QStringLiteral("/cache"); }
};

TWatchDatabase &watchDatabase()
{
    static TWatchDatabase fixture;
    return fixture;
}

void BM_ImportPlainFile(benchmark::State &state)
{
    TWatchDatabase &fixture = watchDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = fixture.NextFile();
        state.ResumeTiming();
        if (ImportProcessDataFile(fixture.db, file).Outcome != TImportOutcome::Added)
            state.SkipWithError("not added");
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["records"] = fixture.db.Count();
}
BENCHMARK(BM_ImportPlainFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_ImportWatchedFile(benchmark::State &state)
{
    TWatchDatabase &fixture = watchDatabase();
    TFingerprintCache cache(fixture.db, fixture.cacheFolder());
    const int cursor = fixture.db.ActualRecord();
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = fixture.NextFile();
        state.ResumeTiming();
        const TWatchedImport watched = ImportWatchedFile(fixture.db, file, cache, true);
        if (watched.Import.Outcome != TImportOutcome::Added || watched.MovedTo.isEmpty())
            state.SkipWithError("not added and moved");
    }
    if (fixture.db.ActualRecord() != cursor)
        state.SkipWithError("the cursor moved");
    state.counters["records"] = fixture.db.Count();
}
BENCHMARK(BM_ImportWatchedFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// One look at a folder of 2,000 waiting files: the cost of the regular look.
void BM_ImportFolderLook(benchmark::State &state)
{
    QTemporaryDir dir;
    for (int i = 0; i < 2000; ++i) {
        QFile file(dir.path() + QStringLiteral("/f%1.dat").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            qFatal("cannot write the folder");
    }
    TImportFolderScan scan(dir.path());
    qint64 now = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(scan.Look(now += 1000).Ready.size());
}
BENCHMARK(BM_ImportFolderLook)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
