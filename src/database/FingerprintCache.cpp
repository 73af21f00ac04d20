/*
 * Keeps a set of record fingerprints for one database, backed by a cache file. The constructor
 * loads the file and then reconciles it with the database's records; AddRecord and Follow keep it
 * current after that. FEntries maps each record file name to the SHA-256 of its stored bytes and
 * its fingerprint. FFingerprints is the set that Contains searches, derived from FEntries, and it
 * must be rebuilt whenever an entry is removed or replaced. Every path that changes FEntries ends
 * by writing the whole file through FileStore.
 */
#include "FingerprintCache.h"

#include "DatabaseCachePath.h"
#include "core/FileStore.h"
#include "RecordFingerprint.h"
#include "core/Sha256.h"
#include "core/Utilities.h"

#include <QDir>
#include <QFileInfo>


QString TFingerprintCache::CachePath(const QString &indexPath, const QString &folder)
{
    return DatabaseCachePath(indexPath, QStringLiteral("fingerprints"), QStringLiteral(".txt"), folder);
}

TFingerprintCache::TFingerprintCache(const TKAVDataBase &database, const QString &folder,
                                     const TCancelled &cancelled)
    : FPath(CachePath(database.IndexPath(), folder)),
      FIndexPath(QFileInfo(database.IndexPath()).absoluteFilePath())
{
    // Load must run before Refresh, because Refresh reuses a loaded entry only when its StoredSha
    // still matches the record's current bytes.
    Load();
    Refresh(database, cancelled);
}

void TFingerprintCache::Load()
{
    FEntries.clear();
    QByteArray bytes;
    // A missing file is not damage: FDiscarded stays false and Refresh builds the entries from
    // nothing.
    if (!QFileInfo::exists(FPath))
        return;
    // Unreadable, damaged, of another format or another database: made anew.
    if (!FileStore::ReadWholeFile(FPath, bytes) || !ParseFingerprintFile(bytes, FIndexPath, FEntries))
        FDiscarded = true;
}

bool TFingerprintCache::Save() const
{
    // The folder is created first because the cache folder may not exist yet on a first run.
    return QDir().mkpath(QFileInfo(FPath).absolutePath())
        && FileStore::WriteWholeFile(FPath, FormatFingerprintFile(FIndexPath, FEntries));
}

void TFingerprintCache::RebuildSet()
{
    FFingerprints.clear();
    for (const TFingerprintEntry &entry : std::as_const(FEntries))
        FFingerprints.insert(entry.Fingerprint);
}

bool TFingerprintCache::StoredBytes(const TKAVDataBase &database, int i, QByteArray &bytes)
{
    const QString file = database.RecordFile(i);
    // A name that IsPlainFileName rejects counts as unreadable, and the disk is not touched.
    return TKAVDataBase::IsPlainFileName(file)
        && FileStore::ReadWholeFile(database.RecordFolder() + PathSeparator() + file, bytes);
}

void TFingerprintCache::Refresh(const TKAVDataBase &database, const TCancelled &cancelled)
{
    FComputed = 0;
    TFingerprintEntries current;
    // Starting from FDiscarded forces a save after a refused file, even when every record ends up
    // with the same entries.
    bool changed = FDiscarded;
    for (int i = 0; i < database.Count(); ++i) {
        // Cancelling keeps the entries gathered so far. The records after that point get entries
        // on a later Refresh.
        if (cancelled && cancelled())
            break;
        const QString file = database.RecordFile(i);
        QByteArray stored;
        // current.contains skips a file that the index names twice, so it is hashed and counted
        // only once.
        if (!IsStorableFileName(file) || current.contains(file) || !StoredBytes(database, i, stored))
            continue;
        const QByteArray sha = Sha256(stored);
        const auto cached = FEntries.constFind(file);
        // For example, a record edited since the last run has a new SHA, so it misses here, is
        // fingerprinted again and raises FComputed.
        if (cached != FEntries.cend() && cached->StoredSha == sha) {
            current.insert(file, *cached);
            continue;
        }
        current.insert(file, TFingerprintEntry{sha, StoredRecordFingerprint(stored)});
        ++FComputed;
        changed = true;
    }
    // The size comparison catches entries of records no longer in the index, which set nothing
    // above. For example, 10 cached entries and 9 matching records give a save.
    changed = changed || current.size() != FEntries.size();
    FEntries = std::move(current);
    RebuildSet();
    if (changed)
        Save();
}

bool TFingerprintCache::ContainsFurnaceFile(QByteArray fileBytes) const
{
    const QByteArray fingerprint = FurnaceFileFingerprint(std::move(fileBytes));
    return !fingerprint.isEmpty() && Contains(fingerprint);
}

bool TFingerprintCache::AddRecord(const TKAVDataBase &database, int record)
{
    const QString file = database.RecordFile(record);
    QByteArray stored;
    if (record < 0 || record >= database.Count() || !IsStorableFileName(file) || !StoredBytes(database, record, stored))
        return false;
    const TFingerprintEntry entry{Sha256(stored), StoredRecordFingerprint(stored)};
    // A record file written again may leave a fingerprint no other record has.
    const bool replaces = FEntries.contains(file);
    FEntries.insert(file, entry);
    // A replaced entry's old fingerprint may belong to no other record, so the whole set is
    // rebuilt; a new file only adds its fingerprint.
    if (replaces)
        RebuildSet();
    else
        FFingerprints.insert(entry.Fingerprint);
    Save();
    return true;
}

void TFingerprintCache::Follow(const TKAVDataBase &database)
{
    QSet<QString> inIndex;
    inIndex.reserve(database.Count());
    for (int i = 0; i < database.Count(); ++i)
        inIndex.insert(database.RecordFile(i));
    bool changed = false;
    // Erase returns the next iterator, so removing entries while walking the hash is well defined.
    for (auto entry = FEntries.begin(); entry != FEntries.end();) {
        if (inIndex.contains(entry.key())) {
            ++entry;
        } else {
            entry = FEntries.erase(entry);
            changed = true;
        }
    }
    for (int i = 0; i < database.Count(); ++i) {
        const QString file = database.RecordFile(i);
        QByteArray stored;
        // Unlike Refresh, an existing entry is kept without its bytes being read again, so an
        // edited record keeps its old fingerprint.
        if (FEntries.contains(file) || !IsStorableFileName(file) || !StoredBytes(database, i, stored))
            continue;
        FEntries.insert(file, TFingerprintEntry{Sha256(stored), StoredRecordFingerprint(stored)});
        changed = true;
    }
    if (!changed)
        return;
    RebuildSet();
    Save();
}
