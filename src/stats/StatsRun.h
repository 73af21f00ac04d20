#pragma once
// Gathers the summary rows of every record of a database: rows whose record
// file is unchanged come from the cache, the others are read, decrypted,
// analysed and cached. The work runs on a thread pool over a snapshot of the
// record list taken at the start, so imports, edits and deletes on the open
// database meanwhile cannot disturb it (a record file deleted meanwhile reads
// as unreadable). The progress and cancel callbacks are called on the thread
// that called CollectStatsRecords, never on the pool.

#include "StatsRecord.h"
#include "analysis/FiringAnalysis.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QThreadPool;
class TKAVDataBase;

struct TStatsRunOptions {
    TAnalysisThresholds Analysis;
    bool UseCache = true;
    QString CacheFolder;          // empty: the user's cache folder
    QThreadPool *Pool = nullptr;  // none: the global pool
    std::function<void(int done, int total)> Progress;
    std::function<bool()> Cancelled; // polled while the pool works
};

struct TStatsRunResult {
    std::vector<TStatsRecord> Records; // by record number; on cancel only those finished
    bool Cancelled = false;
    // The (2014) texts of the records that could not be read; they have no row.
    QStringList Errors;
    int FromCache = 0;
    int Analysed = 0;
    bool CacheDiscarded = false; // a damaged or foreign cache file was replaced
};

// The record list as it stood: what a run works on. Taken on the thread that
// owns the database; the run itself may then go anywhere.
struct TStatsSnapshotEntry {
    int Record = 0;
    QString File;
    QString Path;  // empty when the index names no plain file
    QString Shown; // the name an error message shows
};
struct TStatsSnapshot {
    QString IndexPath;
    std::vector<TStatsSnapshotEntry> Entries;
};
TStatsSnapshot TakeStatsSnapshot(const TKAVDataBase &ADatabase);

// SHA-256 of the bytes.
QByteArray StatsSha256(QByteArrayView ABytes);

TStatsRunResult CollectStatsRecords(const TStatsSnapshot &ASnapshot, const TStatsRunOptions &AOptions = {});
// The same on a snapshot taken now.
TStatsRunResult CollectStatsRecords(const TKAVDataBase &ADatabase, const TStatsRunOptions &AOptions = {});
