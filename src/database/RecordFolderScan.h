#pragma once
// What a database holds on disk, read without trusting its index: the
// entries the index still names, read as far as it can be read, and the
// files in its record folder. The repair of a damaged index and the search
// for record files no index entry names both start here.
//
// The index is read leniently. A current or older-format index gives its
// entries; a last line without its line break was cut off and is dropped; an
// index that is no index at all (garbage, a furnace file) gives none. Nothing
// it says is taken for more than a name: an entry counts only when its name
// is a plain file name of an existing regular file in the record folder.
//
// The places are those of the path given, never the paths inside the index
// (as for opening, Database.h).

#include "database/IndexShape.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct TIndexEntry {
    QString File;    // record file name
    QString OrgName; // source name, may be empty
};

struct TDatabaseScan {
    QString IndexPath;    // absolute, ".dat" added when the name had none
    QString RecordFolder; // the index path without its extension
    bool IndexExists = false;
    QByteArray IndexStored; // the index as stored (encrypted or plain)
    bool IndexEncrypted = false;
    QString IndexError;     // why an existing index could not be read
    TIndexShape Shape = TIndexShape::Empty;
    bool IndexCut = false;  // its last line had no line break
    // The entries as the index lists them, every one (missing files and
    // names given twice included), in index order.
    std::vector<TIndexEntry> Named;
    // The file names in the record folder (regular files only, without the
    // temporary copies a killed writer leaves), sorted.
    QStringList FolderFiles;
};

// Reads the index and lists the record folder of the database whose index
// file is indexPath. False with *error when the path names no database
// place (no folder or no name).
bool ScanDatabase(const QString &indexPath, TDatabaseScan &scan, QString *error = nullptr);

// A file of the record folder, looked at.
struct TRecordFileState {
    QString File;
    bool Readable = false; // it reads and holds a record
    // Why not: the (2016) text for a file too large, else (2014), also for
    // a file that reads but holds no record.
    QString Error;
    bool Encrypted = false;
    QDateTime Fired;       // the firing's date and time; invalid when it names none
};

// Reads the record file `file` in `folder`. With needRecord, a file that
// reads is Readable only when its decrypted text looks like a record (as an
// import would take it) and Fired is filled; without, reading suffices.
TRecordFileState InspectRecordFile(const QString &folder, const QString &file, bool needRecord);

// The firing's date and time from a record's "yyyymmdd_hhmmss" text; invalid
// when the text holds no valid date (a missing time counts as midnight).
QDateTime FiringDateTime(const QString &dateTimeText);

// Sorts record files for appending to an index: by the firing's date and
// time (records without one last), then by file name.
void SortForAppending(std::vector<TRecordFileState> &files);
