#pragma once
// The fingerprints (RecordFingerprint.h) of a database's records, kept
// between runs in the user's cache folder (DatabaseCachePath.h), one file per
// database. An entry counts only for the record file whose stored bytes still
// have the SHA-256 it was made from, so a record rewritten by an edit, or a
// record file copied over by another, is fingerprinted again from its bytes.
// The file itself is never trusted: one that is damaged, cut, of another
// format or of another database is thrown away and made anew from the
// records. It is written crash safe, so a killed run leaves the old file or
// the new one.
//
// Widget-free; a cache file that cannot be written only costs the next run
// its time.

#include "database/Database.h"
#include "database/FingerprintFile.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

class TFingerprintCache {
public:
    // The cache file of the database whose index file is indexPath, in folder
    // (empty: the user's cache folder).
    static QString CachePath(const QString &indexPath, const QString &folder = {});

    // Loads the cache of the open database and brings it up to date with its
    // records (Refresh).
    // A long first build can be called off: asked between records, a true
    // answer stops it (the entries so far are kept and saved).
    using TCancelled = std::function<bool()>;
    explicit TFingerprintCache(const TKAVDataBase &database, const QString &folder = {},
                               const TCancelled &cancelled = {});

    // Reads every record file's bytes: a record whose bytes changed since its
    // entry was made, or that has none, is fingerprinted from its bytes;
    // entries of files no longer in the index go. Saves the file when
    // anything changed.
    void Refresh(const TKAVDataBase &database, const TCancelled &cancelled = {});

    // Follows the changes this program made since the cache was made or
    // followed last: entries of files no longer in the index go, records
    // without an entry are fingerprinted. Unlike Refresh it reads only the
    // new records, so it is cheap enough before every import; an edit keeps
    // its record's fingerprint, which leaves the editable fields out.
    void Follow(const TKAVDataBase &database);

    // Whether a record with this fingerprint is in the database.
    bool Contains(const QByteArray &fingerprint) const { return FFingerprints.contains(fingerprint); }
    // Whether the furnace file with these bytes is already in the database.
    bool ContainsFurnaceFile(QByteArray fileBytes) const;
    // Adds the fingerprint of record `record` of the database (a record just
    // imported) and saves the file. False when its file cannot be read.
    bool AddRecord(const TKAVDataBase &database, int record);

    const QString &Path() const { return FPath; }
    // Whether loading found a file it could not use.
    bool WasDiscarded() const { return FDiscarded; }
    // Records fingerprinted from their bytes by the last Refresh.
    int Computed() const { return FComputed; }
    int Count() const { return static_cast<int>(FEntries.size()); }

private:
    void Load();
    bool Save() const;
    void RebuildSet();
    // Reads record i's stored bytes; false when it cannot be read.
    static bool StoredBytes(const TKAVDataBase &database, int i, QByteArray &bytes);

    QString FPath;
    QString FIndexPath;
    TFingerprintEntries FEntries;
    QSet<QByteArray> FFingerprints;
    bool FDiscarded = false;
    int FComputed = 0;
};
