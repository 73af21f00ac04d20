/*
 * Builds summary rows for every record of a database snapshot on a thread pool.
 * CollectStatsRecords first loads the cached rows and maps processRecord over the record
 * positions. It then waits, reporting progress and polling for cancel, and gathers the outcomes in
 * record order, writing newly analysed rows back to the cache. Each worker writes only its own
 * TOutcome slot; the shared counter is guarded by TProgress's mutex.
 */
#include "StatsRun.h"

#include "StatsCache.h"
#include "core/LineList.h"
#include "core/Sha256.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "processdata/ProcessData.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

QByteArray StatsSha256(QByteArrayView ABytes)
{
    return Sha256(ABytes);
}

namespace {

// One slot per snapshot entry; Done tells the gathering step whether a worker ran on it before a
// cancel.
struct TOutcome {
    bool Done = false;
    bool Readable = false;
    bool Fresh = false; // analysed now, to be cached
    QString Error;
    QByteArray Sha256;
    TStatsRecord Row;
};

// The progress the workers report to the waiting caller.
struct TProgress {
    std::mutex Mutex;
    std::condition_variable Changed;
    int Done = 0;
};

void processRecord(const TStatsSnapshotEntry &AEntry, const QHash<QString, TStatsCachedRow> &ACached,
                   const TAnalysisThresholds &AThresholds, TOutcome &AOutcome)
{
    QByteArray stored;
    // An entry without a plain file path counts as unreadable without touching the disk.
    const FileStore::TReadStatus status =
        AEntry.Path.isEmpty() ? FileStore::TReadStatus::Unreadable : FileStore::ReadFile(AEntry.Path, stored);
    if (status != FileStore::TReadStatus::Ok) {
        AOutcome.Error = FileStore::ReadErrorText(status, AEntry.Shown);
        return;
    }
    AOutcome.Readable = true;
    AOutcome.Sha256 = StatsSha256(stored);
    const auto hit = ACached.constFind(AEntry.File);
    // A cached row is reused only when a non-empty hash of the file equals the stored one, so any
    // changed byte forces a fresh analysis.
    if (hit != ACached.cend() && !AOutcome.Sha256.isEmpty() && hit->Sha256 == AOutcome.Sha256) {
        AOutcome.Row = hit->Row;
    } else {
        QByteArray plain;
        CryptStream(stored, plain, kCryptDecrypt);
        // The encrypted bytes are released before parsing, so only the decrypted copy stays in
        // memory through the analysis.
        stored = QByteArray();
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(plain), kav);
        AOutcome.Row = SummariseFiring(kav, AnalyseFiring(kav, AThresholds));
        // Only rows with a hash are cached, as the hash is what a later run compares.
        AOutcome.Fresh = !AOutcome.Sha256.isEmpty();
    }
    // Set after either branch: cached rows carry Record -1, so the position always comes from this
    // snapshot.
    AOutcome.Row.Record = AEntry.Record;
}

} // namespace

TStatsSnapshot TakeStatsSnapshot(const TKAVDataBase &ADatabase)
{
    TStatsSnapshot snapshot;
    snapshot.IndexPath = ADatabase.IndexPath();
    snapshot.Entries.reserve(static_cast<size_t>(ADatabase.Count()));
    for (int i = 0; i < ADatabase.Count(); ++i) {
        TStatsSnapshotEntry entry;
        entry.Record = i;
        entry.File = ADatabase.RecordFile(i);
        entry.Shown = ADatabase.RecordFolder() + PathSeparator() + entry.File;
        if (TKAVDataBase::IsPlainFileName(entry.File))
            entry.Path = entry.Shown;
        snapshot.Entries.push_back(entry);
    }
    return snapshot;
}

TStatsRunResult CollectStatsRecords(const TKAVDataBase &ADatabase, const TStatsRunOptions &AOptions)
{
    return CollectStatsRecords(TakeStatsSnapshot(ADatabase), AOptions);
}

TStatsRunResult CollectStatsRecords(const TStatsSnapshot &ASnapshot, const TStatsRunOptions &AOptions)
{
    TStatsRunResult result;
    const std::vector<TStatsSnapshotEntry> &snapshot = ASnapshot.Entries;

    std::unique_ptr<TStatsCache> cache;
    QHash<QString, TStatsCachedRow> cached;
    if (AOptions.UseCache && !ASnapshot.IndexPath.isEmpty()) {
        cache = std::make_unique<TStatsCache>(ASnapshot.IndexPath, AOptions.Analysis, AOptions.CacheFolder);
        result.CacheDiscarded = cache->WasDiscarded();
        cached = cache->Load();
    }

    std::vector<TOutcome> outcomes(snapshot.size());
    // Each mapped call gets one index, which selects the matching entry in snapshot and outcomes.
    std::vector<int> positions(snapshot.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    TProgress progress;
    const TAnalysisThresholds thresholds = AOptions.Analysis;
    QThreadPool *pool = AOptions.Pool ? AOptions.Pool : QThreadPool::globalInstance();
    // The lambda captures locals by reference; waitForFinished below runs before return on every
    // path, so they outlive the workers.
    QFuture<void> work = QtConcurrent::map(pool, positions, [&](int i) {
        processRecord(snapshot[static_cast<size_t>(i)], cached, thresholds, outcomes[static_cast<size_t>(i)]);
        std::lock_guard lock(progress.Mutex);
        outcomes[static_cast<size_t>(i)].Done = true;
        ++progress.Done;
        progress.Changed.notify_one();
    });
    const int total = static_cast<int>(snapshot.size());
    int reported = -1;
    while (true) {
        int done = 0;
        {
            std::unique_lock lock(progress.Mutex);
            // The 100 ms timeout lets the loop poll Cancelled even when no record finishes.
            // reported starts at -1, so the first pass always reports: 0 of 0 for an empty
            // snapshot, which then ends the loop.
            progress.Changed.wait_for(lock, std::chrono::milliseconds(100),
                                      [&] { return progress.Done != reported || progress.Done == total; });
            done = progress.Done;
        }
        if (done != reported && AOptions.Progress)
            AOptions.Progress(done, total);
        reported = done;
        if (done == total)
            break;
        if (AOptions.Cancelled && AOptions.Cancelled()) {
            // Positions not yet started are dropped; records already in progress still finish.
            work.cancel();
            result.Cancelled = true;
            break;
        }
    }
    work.waitForFinished();

    std::vector<std::pair<QString, TStatsCachedRow>> fresh;
    QSet<QString> present;
    // The workers have all returned, so the outcomes are read without the lock.
    for (size_t i = 0; i < snapshot.size(); ++i) {
        // Unreadable and unfinished files count as present too, so a cancelled run keeps their
        // cached rows.
        present.insert(snapshot[i].File);
        TOutcome &outcome = outcomes[i];
        if (!outcome.Done)
            continue;
        if (!outcome.Readable) {
            result.Errors.append(outcome.Error);
            continue;
        }
        if (outcome.Fresh) {
            ++result.Analysed;
            TStatsCachedRow row{outcome.Sha256, outcome.Row};
            row.Row.Record = -1;
            fresh.emplace_back(snapshot[i].File, std::move(row));
        } else {
            ++result.FromCache;
        }
        result.Records.push_back(std::move(outcome.Row));
    }
    if (cache) {
        // Rows of files the snapshot no longer lists are dropped, or the file
        // would grow with every deleted record.
        QStringList gone;
        for (auto it = cached.cbegin(); it != cached.cend(); ++it)
            if (!present.contains(it.key()))
                gone.append(it.key());
        cache->Store(fresh, gone);
    }
    return result;
}
