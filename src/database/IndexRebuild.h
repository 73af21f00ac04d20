#pragma once
// Repairs of a database's index from the record files themselves, for an
// index that is missing, cut short or garbage (a cut index opens short and
// garbage may even open as the older format, both without a word), and for
// record files that no index entry names (an import killed between writing
// the record file and the index, a delete whose file removal failed).
//
// Both repairs run only while the caller holds the database's lock, and
// neither deletes anything. Before the index is replaced, its old bytes are
// kept as "<index>.bak"; an older, different "<index>.bak" is first moved to
// the first free "<index>.bak-N" (N from 2), so no copy of an earlier index
// is ever overwritten. Every write is crash safe (FileStore.h): a process
// killed at any moment leaves the old index or the new one, and the backup
// is complete before the index is touched. An index whose new bytes equal
// the old ones is not written at all.
//
// The new index keeps the form of the old one: encrypted when it was, plain
// when it was plain. When the old index cannot be read as an index, the form
// of the first record of the new index decides.

#include "database/DatabaseLock.h"
#include "database/RecordFolderScan.h"

#include <QString>
#include <vector>

struct TRebuildResult {
    bool Ok = false;
    QString Error;       // what failed (a numbered message naming the file)
    int Kept = 0;        // entries of the old index kept with their order and names
    int Recovered = 0;   // record files added from the record folder
    int Dropped = 0;     // old entries left out: no such file, or named twice
    // Files of the record folder that could not be read as records; they
    // stay where they are and out of the index.
    std::vector<TRecordFileState> Unreadable;
    QString Backup;        // where the old index was kept; empty: no old index or nothing written
    QString EarlierBackup; // where an earlier, different backup was moved to
    bool Written = false;  // false when the index already was what the repair would write
};

// Builds a new index from the record folder: the entries the old index still
// names whose files exist and read keep their order and source names; every
// other record file that reads as a record follows, by the firing's date and
// time, then by file name, with an empty source name. The lock must be this
// database's and held.
TRebuildResult RebuildIndex(const QString &indexPath, const TDatabaseLock &lock);

// Record files in the record folder that the index does not name, each
// looked at (readable records carry their firing's date and time), in the
// order they would be added.
struct TOrphanList {
    bool Ok = false;
    QString Error;
    std::vector<TRecordFileState> Files;
};
TOrphanList FindOrphans(const QString &indexPath);

// Appends the readable orphans to the index, in that order, with empty source
// names; the index's entries stay exactly as they are. Refused (Ok false)
// when the index cannot be read as one: that takes RebuildIndex.
TRebuildResult AddOrphans(const QString &indexPath, const TDatabaseLock &lock);

// Whether the index reads whole and every entry names its own existing
// record file: then only orphans can be missing from it.
bool IndexIsSound(const TDatabaseScan &scan);
