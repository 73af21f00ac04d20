#pragma once
// One import: a furnace file becomes a new record of the open database. The
// main window's import, the command line's and every later way of bringing
// files in call this, so all of them take files by the same rule and store
// them alike: read through the file store (regular files of at most 256 MB),
// skipped by the skip rule (FurnaceText.h), read into a firing and stored as
// a new record in canonical form, in the file's text encoding.
//
// Each failure reaches the caller by one route: a file that cannot be read
// comes back as the result's message for the caller to show; a record the
// database cannot store has been reported by the database through its error
// sink ((2015)), and the result only says so.

#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "database/FingerprintCache.h"
#include "processdata/FurnaceText.h"

#include <QString>
#include <functional>
#include <optional>

enum class TImportOutcome {
    Added,      // a new last record, now the current one
    Skipped,    // the skip rule refused the file; nothing was stored
    Unreadable, // the file could not be read; Error says so
    NotStored,  // the database could not store the record and has said why
    Duplicate,  // its firing is already a record (asked for); nothing was stored
};

struct TImportResult {
    TImportOutcome Outcome = TImportOutcome::Unreadable;
    // The file name without its folder: the record's source name.
    QString SourceName;
    // Added: the new record's number; otherwise -1.
    int Record = -1;
    // Skipped: why.
    std::optional<TImportSkipReason> SkipReason;
    // Unreadable: the numbered message naming the file ((2014), or the size
    // message for a file larger than 256 MB).
    QString Error;
    // Once the file was read: its text encoding.
    TTextEncoding Encoding = TTextEncoding::Ansi;
    // Once the firing was read: whether it has data points or program steps.
    bool HasMeasuredData = false;
};

// Called once the firing has been read, before it is stored: the window
// shows the firing while it is being stored.
using TImportRead = std::function<void(const TKAV &AFiring, TTextEncoding AEncoding)>;

// Imports the file AFileName into the open database ADatabase. The firing is
// read into *AFiring when given (the window's record on screen; untouched
// when the file is skipped or unreadable), else into a firing of its own
// that is released before the record is written.
// With ADuplicates, a file whose firing is already a record of the database
// (same fingerprint) is not stored, and an added record joins the cache.
TImportResult ImportProcessDataFile(TKAVDataBase &ADatabase, const QString &AFileName, TKAV *AFiring = nullptr,
                                    const TImportRead &AOnRead = {}, TFingerprintCache *ADuplicates = nullptr);
