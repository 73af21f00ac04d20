#pragma once
// The summary rows of a database's firings kept between runs, one SQLite file
// per database in the user's cache folder (never beside the database: it may
// lie on a share others read). A row counts only for the record file whose
// stored bytes still have the SHA-256 it was made from, so an edited, copied
// or replaced record is always analysed again; the cache itself is never
// trusted: a file that is damaged, belongs to another database, or was made
// with other warning thresholds or an older row format is thrown away and
// built anew. Rows are written in one transaction, so a killed run leaves
// the old rows or the new ones.
//
// A cache object belongs to the thread that made it (Qt SQL's rule).

#include "StatsRecord.h"
#include "analysis/FiringAnalysis.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

struct TStatsCachedRow {
    QByteArray Sha256;
    TStatsRecord Row; // Record is -1: positions change, file names do not
};

class TStatsCache {
public:
    // The cache file of the database whose index file is AIndexPath, in
    // AFolder (empty: the user's cache folder).
    static QString CachePath(const QString &AIndexPath, const QString &AFolder = {});

    TStatsCache(const QString &AIndexPath, const TAnalysisThresholds &AThresholds, const QString &AFolder = {});
    ~TStatsCache();
    TStatsCache(const TStatsCache &) = delete;
    TStatsCache &operator=(const TStatsCache &) = delete;

    // False when no cache file could be opened or made (the run then goes on
    // without one).
    bool IsOpen() const { return FOpen; }
    // Whether opening found a file it could not use and started afresh.
    bool WasDiscarded() const { return FDiscarded; }
    const QString &Path() const { return FPath; }

    // Every row, by record file name; rows that do not read back as rows are left out.
    QHash<QString, TStatsCachedRow> Load();
    // Stores the rows (replacing those of the same file names) and removes the
    // rows of the files in AGone, all or nothing.
    bool Store(const std::vector<std::pair<QString, TStatsCachedRow>> &ARows, const QStringList &AGone);

private:
    bool openFile();
    bool isUsable();
    bool create();
    void close();

    QString FPath;
    QString FIndexPath;
    QString FThresholdText;
    QString FConnection;
    bool FOpen = false;
    bool FDiscarded = false;
};
