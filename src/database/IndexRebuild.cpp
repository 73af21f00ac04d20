/*
 * Repairs a database index from its record folder. RebuildIndex and AddOrphans scan the database
 * through ScanLocked, which also demands the caller's lock on that index and an existing record
 * folder. They then build a list of entries and hand it to WriteIndex, which encodes the index as
 * a normal write would, keeps the old bytes as a backup and then replaces the index. FindOrphans
 * only lists the unnamed files; it writes nothing and takes no lock. IndexIsSound judges a
 * finished scan without reading the disk.
 */
#include "IndexRebuild.h"

#include "Cryptography.h"
#include "Database.h"
#include "core/FileStore.h"
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

void debug(const QString &text)
{
    DebugChannel(TDebugModule::Database).Write(text);
}

bool LockCovers(const TDatabaseLock &lock, const QString &indexPath)
{
    // The lock must be held and must be the lock of this index; a lock held on another database
    // does not count.
    return lock.IsLocked() && lock.LockPath() == TDatabaseLock::LockPathFor(indexPath);
}

// It returns a result that carries only the error, and logs that error.
TRebuildResult Failed(const QString &error)
{
    TRebuildResult result;
    result.Error = error;
    debug(QStringLiteral("Repair - %1").arg(error));
    return result;
}

bool Occupied(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symbolic link is not reported by exists(), but its name is still taken, so
    // isSymLink counts it too.
    return info.exists() || info.isSymLink();
}

// Keeps the old index's bytes as "<index>.bak" before the index is replaced.
bool KeepBackup(const TDatabaseScan &scan, TRebuildResult &result)
{
    // A missing or unreadable index has no bytes to keep, so no backup is made.
    if (!scan.IndexExists || !scan.IndexError.isEmpty())
        return true; // no old index whose bytes could be kept
    const QString backup = scan.IndexPath + QStringLiteral(".bak");
    if (Occupied(backup)) {
        QByteArray kept;
        const QFileInfo info(backup);
        // A backup that is a regular file already holding these exact bytes is reused and not
        // rewritten; a symbolic link never qualifies.
        const bool same = info.isFile() && !info.isSymLink() && FileStore::ReadWholeFile(backup, kept)
            && kept == scan.IndexStored;
        if (same) {
            result.Backup = backup;
            return true;
        }
        // An earlier backup may be the only copy of an earlier index: it
        // moves aside, never to a name that is taken.
        constexpr int kMaxBackups = 1000;
        QString earlier;
        // The names tried run from "<index>.bak-2" to "-1000", and the first free one takes the
        // earlier backup. If none is free, or the rename fails, the repair stops before the index
        // is touched.
        for (int n = 2; n <= kMaxBackups && earlier.isEmpty(); ++n) {
            const QString candidate = backup + QLatin1Char('-') + QString::number(n);
            if (!Occupied(candidate))
                earlier = candidate;
        }
        if (earlier.isEmpty() || !QFile::rename(backup, earlier)) {
            result.Error = FormatResString(rszErrorWriteFile, backup);
            return false;
        }
        result.EarlierBackup = earlier;
        debug(QStringLiteral("Repair - earlier backup moved to <%1>").arg(earlier));
    }
    FileStore::TWriteReport report;
    // The backup is written before the index, so the old bytes are on disk even if the index write
    // then fails.
    if (!FileStore::WriteWholeFile(backup, scan.IndexStored, &report)) {
        debug(QStringLiteral("Repair - write <%1> failed: %2").arg(backup, report.Reason));
        result.Error = FormatResString(rszErrorWriteFile, backup);
        return false;
    }
    result.Backup = backup;
    return true;
}

// Writes the index for the entries: the backup first, then the index.
bool WriteIndex(const TDatabaseScan &scan, const std::vector<TIndexEntry> &entries, bool encrypt,
                TRebuildResult &result)
{
    // The header lines are made anew from the scan rather than copied from the old index, so a
    // damaged header is replaced as well.
    const TLineList header(QStringList{kIndexMagic, scan.IndexPath, scan.RecordFolder});
    TLineList files;
    TLineList orgNames;
    files.Lines.reserve(static_cast<qsizetype>(entries.size()));
    orgNames.Lines.reserve(static_cast<qsizetype>(entries.size()));
    for (const TIndexEntry &entry : entries) {
        files.Add(entry.File);
        orgNames.Add(entry.OrgName);
    }
    QByteArray bytes = TKAVDataBase::BuildIndexList(header, orgNames, files).ToBytes();
    if (encrypt) {
        QByteArray encrypted;
        CryptStream(bytes, encrypted, kCryptEncrypt);
        bytes = std::move(encrypted);
    }
    // An index whose bytes would stay the same is left alone: no backup is made and Written is not
    // set.
    if (scan.IndexExists && scan.IndexError.isEmpty() && bytes == scan.IndexStored)
        return true;
    if (!KeepBackup(scan, result))
        return false;
    FileStore::TWriteReport report;
    if (!FileStore::WriteWholeFile(scan.IndexPath, bytes, &report)) {
        debug(QStringLiteral("Repair - write <%1> failed: %2").arg(scan.IndexPath, report.Reason));
        result.Error = FormatResString(rszErrorWriteFile, scan.IndexPath);
        return false;
    }
    result.Written = true;
    return true;
}

// An index without even its header lines is damage: every database starts
// with three (Database.h).
bool IndexReadsAsIndex(const TDatabaseScan &scan)
{
    return scan.IndexExists && scan.IndexError.isEmpty()
        && (scan.Shape == TIndexShape::Current || scan.Shape == TIndexShape::Legacy);
}

// Looks at the files no entry of `named` names; readable records come back
// sorted for appending, the others go to result.Unreadable.
std::vector<TRecordFileState> UnnamedRecords(const TDatabaseScan &scan, const QSet<QString> &named,
                                             std::vector<TRecordFileState> *unreadable)
{
    std::vector<TRecordFileState> records;
    for (const QString &file : scan.FolderFiles) {
        if (named.contains(file))
            continue;
        TRecordFileState state = InspectRecordFile(scan.RecordFolder, file, true);
        if (state.Readable)
            records.push_back(std::move(state));
        else if (unreadable)
            unreadable->push_back(std::move(state));
    }
    // Recovered files are appended in the order that SortForAppending gives them.
    SortForAppending(records);
    return records;
}

bool ScanLocked(const QString &indexPath, const TDatabaseLock &lock, TDatabaseScan &scan, QString &error)
{
    // The scan comes first because the lock check compares against scan.IndexPath, the path the
    // scan settled on.
    if (!ScanDatabase(indexPath, scan, &error))
        return false;
    if (!LockCovers(lock, scan.IndexPath)) {
        // A repair without the lock could race a writer of the database.
        error = FormatResString(rszErrorWriteFile, scan.IndexPath);
        return false;
    }
    // Without its record folder (an index copied alone, a share not
    // mounted) every entry would look lost: nothing to repair from.
    if (!QFileInfo(scan.RecordFolder).isDir()) {
        error = FormatResString(rszErrorReadFile, scan.RecordFolder);
        return false;
    }
    return true;
}

} // namespace

bool IndexIsSound(const TDatabaseScan &scan)
{
    if (!IndexReadsAsIndex(scan) || scan.IndexCut)
        return false;
    const QSet<QString> present(scan.FolderFiles.cbegin(), scan.FolderFiles.cend());
    QSet<QString> seen;
    for (const TIndexEntry &entry : scan.Named) {
        // The index is unsound when any entry has a name that is not plain, names a file missing
        // from the folder, or repeats an earlier entry. A readable header with no entries is
        // sound.
        if (!TKAVDataBase::IsPlainFileName(entry.File) || !present.contains(entry.File) || seen.contains(entry.File))
            return false;
        seen.insert(entry.File);
    }
    return true;
}

TRebuildResult RebuildIndex(const QString &indexPath, const TDatabaseLock &lock)
{
    TDatabaseScan scan;
    QString error;
    if (!ScanLocked(indexPath, lock, scan, error))
        return Failed(error);
    TRebuildResult result;
    const QSet<QString> present(scan.FolderFiles.cbegin(), scan.FolderFiles.cend());
    std::vector<TIndexEntry> entries;
    QSet<QString> named;
    for (const TIndexEntry &entry : scan.Named) {
        // Later duplicates and entries without a file count as Dropped; the first occurrence of a
        // name wins.
        if (named.contains(entry.File) || !present.contains(entry.File)) {
            ++result.Dropped;
            continue;
        }
        // Named files are the index's own; only a file that cannot be read
        // at all is left out (its contents are the record's business).
        TRecordFileState state = InspectRecordFile(scan.RecordFolder, entry.File, false);
        // A file is marked as named even when it is unreadable, so UnnamedRecords does not offer
        // it again as an orphan.
        named.insert(entry.File);
        if (!state.Readable) {
            result.Unreadable.push_back(std::move(state));
            continue;
        }
        entries.push_back(entry);
    }
    // Kept counts only the readable named entries. The recovered files follow them with empty
    // source names.
    result.Kept = static_cast<int>(entries.size());
    const std::vector<TRecordFileState> recovered = UnnamedRecords(scan, named, &result.Unreadable);
    for (const TRecordFileState &record : recovered)
        entries.push_back({record.File, QString()});
    result.Recovered = static_cast<int>(recovered.size());

    bool encrypt = scan.IndexEncrypted;
    // A damaged index cannot say whether the database is encrypted, so the first entry's record
    // file decides. With no entries, the scan's own flag stands.
    if (!IndexReadsAsIndex(scan) && !entries.empty())
        encrypt = InspectRecordFile(scan.RecordFolder, entries.front().File, false).Encrypted;
    debug(QStringLiteral("Repair - <%1>: %2 kept, %3 recovered, %4 dropped, %5 unreadable")
              .arg(scan.IndexPath)
              .arg(result.Kept)
              .arg(result.Recovered)
              .arg(result.Dropped)
              .arg(result.Unreadable.size()));
    result.Ok = WriteIndex(scan, entries, encrypt, result);
    return result;
}

TOrphanList FindOrphans(const QString &indexPath)
{
    TOrphanList list;
    TDatabaseScan scan;
    // A failed scan returns with list.Error set by ScanDatabase and list.Ok left untouched.
    if (!ScanDatabase(indexPath, scan, &list.Error))
        return list;
    QSet<QString> named;
    for (const TIndexEntry &entry : scan.Named)
        named.insert(entry.File);
    std::vector<TRecordFileState> unreadable;
    // Readable orphans come first, in appending order, and unreadable ones follow.
    list.Files = UnnamedRecords(scan, named, &unreadable);
    for (TRecordFileState &state : unreadable)
        list.Files.push_back(std::move(state));
    list.Ok = true;
    return list;
}

TRebuildResult AddOrphans(const QString &indexPath, const TDatabaseLock &lock)
{
    TDatabaseScan scan;
    QString error;
    if (!ScanLocked(indexPath, lock, scan, error))
        return Failed(error);
    // Adding orphans needs an intact index; a damaged or cut index is refused and left for
    // RebuildIndex.
    if (!IndexReadsAsIndex(scan) || scan.IndexCut)
        return Failed(scan.IndexError.isEmpty() ? FormatResString(rszErrorReadFile, scan.IndexPath) : scan.IndexError);
    TRebuildResult result;
    // Existing entries are kept exactly as they are, including duplicates and missing files; only
    // readable unnamed files are appended.
    std::vector<TIndexEntry> entries = scan.Named;
    QSet<QString> named;
    for (const TIndexEntry &entry : entries)
        named.insert(entry.File);
    result.Kept = static_cast<int>(entries.size());
    const std::vector<TRecordFileState> orphans = UnnamedRecords(scan, named, &result.Unreadable);
    for (const TRecordFileState &record : orphans)
        entries.push_back({record.File, QString()});
    result.Recovered = static_cast<int>(orphans.size());
    // With nothing to add, the call succeeds without a backup or a write.
    if (orphans.empty()) {
        result.Ok = true;
        return result;
    }
    result.Ok = WriteIndex(scan, entries, scan.IndexEncrypted, result);
    return result;
}
