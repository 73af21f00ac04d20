#pragma once
// The record database: an index file and, beside it, a folder named like the
// index without its extension that holds one file per record. The index lists
// the record file names in import order together with the name of the
// process-data file each record came from; a record's position in that list is
// its number. Every change rewrites the index whole, so the index on disk
// always matches the lists in memory.
//
// Index file (current format), one line each, CR LF after every line:
//   "KAV-DB-Version1"
//   full path of the index file
//   full path of the record folder
//   then per record: its file name, its source name (may be empty)
// An index whose first line lacks the magic is the older format: index path,
// record folder, then one record file name per line. It is read as such and
// written in the current format by the next change; that first change keeps
// the old file beside the index as "<name>.dat.legacy" (see KeepLegacyImage).
// A file is taken for an index only when it looks like one (IndexShape.h);
// anything else, a furnace file above all, is refused before anything is
// created or written.
//
// Every file is read through CryptStream (plain files pass unchanged); files
// are written encrypted while the encryption choice handed in is on. Writes are crash
// safe (see FileStore.h): a write cut off at any moment leaves the old file.
//
// The database always works where it was opened: the index is the opened
// file, the record folder is that path without its extension. Lines 2 and 3
// are only a record of where the index was last written; they are never used
// as places (a copy of a database must never write into the original, and a
// hostile index must not reach files outside its database) and are rewritten
// with the current places by the next change.
//
// Index and record files are read and written only as regular files (no
// links, folders, FIFOs or devices) of at most 256 MB (FileStore.h); a larger
// one reads as the (2016) message instead of (2014).
//
// Every operation reports a failure by one route only. Add, AddRecordBytes,
// SetRecord and Delete report (2015) to the error sink given to the
// constructor (none: they are dropped). OpenDB reports only through its
// result and OpenError(), never to the sink: a folder that cannot be created
// gives "Fehler:" + (2012), an index that cannot be read or is no index
// (2014), a new index that cannot be written (2015). GetRecord, RecordBytes
// and GetRecordHeader report a record file that cannot be read through their
// ok/error arguments; showing that text is up to the caller.

#include "core/ErrorSink.h"
#include "core/LineList.h"
#include "core/Utilities.h"
#include "database/IndexImage.h"

#include <QSet>
#include <functional>

class TKAVDataBase {
public:
    // useEncryption: whether the files it writes are encrypted; on unless the
    // caller says otherwise, like the setting it usually comes from.
    explicit TKAVDataBase(TErrorSink *errorSink = nullptr, bool useEncryption = true);

    void SetErrorSink(TErrorSink *errorSink) { FErrorSink = errorSink; }
    TErrorSink *ErrorSink() const { return FErrorSink; }
    // The encryption choice for every file written from now on; files already
    // written stay as they are.
    void SetUseEncryption(bool on) { FUseEncryption = on; }
    bool UseEncryption() const { return FUseEncryption; }
    // Test seam: where Add draws new record file names (MakeUniqueName). The
    // source gets a test that tells whether a name is taken.
    using TNameSource = std::function<QString(const std::function<bool(const QString &)> &isTaken)>;
    void SetNameSource(TNameSource source) { FNameSource = std::move(source); }

    // What opening may create. Only the commands that make a database (the
    // GUI's new-database command, the import) create a missing one; a
    // mistyped path elsewhere must fail rather than leave folders behind.
    enum class TOpenMode {
        Read,   // an existing index; nothing is created or written
        Write,  // an existing index; a missing record folder is created
        Create, // the index (three header lines) and folders are created when missing
    };
    // Opens the database whose index file is AFN. A name without extension
    // gets ".dat". False, with the database closed, when AFN has no folder or
    // no name (OpenError() empty) or when opening fails (OpenError() says why:
    // (2014) for a missing index outside Create mode and for a file that is no
    // index, "Fehler:" + (2012) for a folder that cannot be created).
    bool OpenDB(const QString &AFN, TOpenMode mode);
    const QString &OpenError() const { return FOpenError; }
    // Forgets the open database.
    void Clear();
    bool IsOpen() const { return !FFPI.strCompleteFN.isEmpty(); }

    // Stores ARecord as a new last record with source name AFN and makes it
    // current. Returns its number, or -1 when its file or the index could not
    // be written ((2015) was reported; the database is then unchanged).
    int Add(const TLineList &ARecord, const QString &AFN);
    // The same for a record given as its file image (ARecord.ToBytes()),
    // which an import of a large file builds without a line list.
    int AddRecordBytes(QByteArray ARecordBytes, const QString &AFN);
    // Deletes record AIndex, its index entry first, then its file. The cursor
    // stays on the record that moves into its place, or the new last record.
    // False when out of range (nothing happens) or when the index could not
    // be written ((2015) was reported; record, entry and cursor stay).
    bool Delete(int AIndex);
    // Reads record AIndex and makes it current; out of range: an empty list,
    // cursor -1. When the record file cannot be read the list is empty, *ok is
    // false and *error holds the (2014) text for the caller to show.
    TLineList GetRecord(int AIndex, bool *ok = nullptr, QString *error = nullptr);
    // Overwrites record AIndex and rewrites the index; out of range: nothing
    // is written, cursor -1. False when a write failed ((2015) was reported;
    // the cursor stays where it was, and the record file holds either its old
    // or its new content, never a part of one).
    bool SetRecord(int AIndex, const TLineList &ARecordItem);

    int Count() const { return FDBRecordFiles.Count(); }
    int ActualRecord() const { return FActualRecord; }
    // Puts the cursor back on record AIndex (-1: none) without reading it:
    // a record stored in the background must not move the window off the
    // record it shows. Out of range: nothing changes.
    void RestoreCursor(int AIndex)
    {
        if (AIndex >= -1 && AIndex < Count())
            FActualRecord = AIndex;
    }
    // Folder of the opened index file with trailing separator, and its name.
    QString PathName() const { return FFPI.strPath; }
    QString FileName() const { return FFPI.strNameExt; }
    // Source name of the current record; empty without one.
    QString RecordFilename() const;
    TLineList FirstRecord() { return GetRecord(0); }
    TLineList NextRecord() { return GetRecord(FActualRecord + 1); }
    TLineList LastRecord() { return GetRecord(Count() - 1); }

    // The decrypted bytes of record i's file as stored, without moving the
    // cursor. False with the (2014) text when it cannot be read.
    bool RecordBytes(int i, QByteArray &bytes, QString *error = nullptr) const;

    // The index as read: record file name and source name of record i.
    QString RecordFile(int i) const { return FDBRecordFiles.Lines.value(i); }
    QString RecordOrgName(int i) const { return FDBRecordOrgNames.Lines.value(i); }
    // Where the index is written and where the record files live.
    QString IndexPath() const { return FFPI.strCompleteFN; }
    QString RecordFolder() const { return FFPI.strSubDir; }

    // The index file's lines split into header (always three lines), source
    // names and record file names; both record lists come out equally long.
    // False for fewer than two lines and for lines that are no index
    // (IndexShape Foreign); trailing empty lines of a legacy index are no records.
    static bool ParseIndexList(const TLineList &index, TLineList &header, TLineList &orgNames, TLineList &files);
    static TLineList BuildIndexList(const TLineList &header, const TLineList &orgNames, const TLineList &files);
    // A record file name is used only when it names a file inside the record
    // folder: not empty, no separator, not "." or "..".
    static bool IsPlainFileName(const QString &name);

private:
    // *replaced: whether the file on disk was replaced, also when the write
    // failed after that (its folder could not be synced).
    bool SaveListToFile(const TLineList &list, const QString &fileName, bool *replaced = nullptr);
    // The plain bytes, encrypted first while FUseEncryption is on.
    bool SaveBytesToFile(QByteArray bytes, const QString &fileName, bool *replaced = nullptr);
    // Writes bytes as they are to be stored (already encrypted or plain).
    bool WriteStoredBytes(const QByteArray &bytes, const QString &fileName, bool *replaced);
    bool LoadListFromFile(TLineList &list, const QString &fileName, QString *error);
    bool SaveIndex(bool skipWhenUnchanged = false, bool *replaced = nullptr);
    // The path of record i's file; empty when its name is not a plain file name.
    QString RecordPath(int i) const;
    // Keeps the legacy index as read beside the index before the first write
    // in the current format replaces it. False with (2015) reported when no
    // copy could be made.
    bool KeepLegacyImage();
    bool FailOpen(const QString &text);
    void ReportError(const QString &text);

    TFPI FFPI;
    TLineList FDBHeader;
    TLineList FDBRecordFiles;
    TLineList FDBRecordOrgNames;
    int FActualRecord = -1;
    TErrorSink *FErrorSink = nullptr;
    bool FUseEncryption = true;
    QString FOpenError;
    // Set while OpenDB runs: its failures go to OpenError, not to the sink.
    bool FOpening = false;
    // Whether the index file is known to hold exactly the image of the lists
    // (so SetRecord, which leaves the lists alone, need not rewrite it).
    enum class TIndexOnDisk { Unknown, Plain, Encrypted };
    TIndexOnDisk FIndexOnDisk = TIndexOnDisk::Unknown;
    // The index's plain and encrypted bytes as last built; a write redoes
    // only what changed since.
    TIndexImage FIndexImage;
    // The record file names of the index, for drawing a free one.
    QSet<QString> FRecordFileSet;
    bool FRecordFileSetValid = false;
    // The bytes of a legacy index as opened, until its first rewrite.
    QByteArray FLegacyImage;
    bool FLegacyPending = false;
    TNameSource FNameSource = [](const std::function<bool(const QString &)> &isTaken) {
        return MakeUniqueName(isTaken);
    };

public:
    // Reads only the beginning of record AIndex's file, for readers that need
    // the first lines alone (the search tests header blocks only): the first
    // AFirstPrefix bytes, decrypted and cut after the last whole line, then
    // a little more and so on until AHeaderComplete accepts the lines, or the
    // whole file when the prefix reaches its end (then all of its lines).
    // The lines equal the first lines of GetRecord's list, in its encoding.
    // The cursor does not move. Out of range: an empty list. When the file
    // cannot be read the list is empty, *ok false and *error the (2014) text.
    // *AUsedPrefix receives the number of bytes that held the lines: records
    // of one database have headers of about one size, so it is a good first
    // prefix for the next record.
    using THeaderComplete = std::function<bool(const QStringList &lines)>;
    TLineList GetRecordHeader(int AIndex, const THeaderComplete &AHeaderComplete, bool *ok = nullptr,
                              QString *error = nullptr, qsizetype AFirstPrefix = 256,
                              qsizetype *AUsedPrefix = nullptr) const;
};
