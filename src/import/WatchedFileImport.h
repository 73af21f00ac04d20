#pragma once
// One file of the watched import folder becomes a record while the user works
// on another: the database's cursor is put back where it was, what the
// database reports while storing is collected instead of shown (a message box
// would block the furnace PC until someone comes by), a file whose firing is
// already a record is never stored again, and a file that became a record,
// or already was one, is moved to the "importiert" subfolder when asked.
// A skipped or unreadable file stays where it is.

#include "database/Database.h"
#include "database/FingerprintCache.h"
#include "import/FileImport.h"

#include <QString>
#include <QStringList>

struct TWatchedImport {
    TImportResult Import;
    // NotStored: the database's (2015) texts.
    QStringList StoreErrors;
    // Where the file went; empty when it was not moved.
    QString MovedTo;
    // The move was asked for and failed: the text saying so.
    QString MoveError;
};

TWatchedImport ImportWatchedFile(TKAVDataBase &database, const QString &path, TFingerprintCache &duplicates,
                                 bool moveImported);

// The subfolder that imported files are moved to.
QString ImportedFolderName();

// Moves the file into the "importiert" subfolder of its folder, made when
// missing. A file of that name already there is never replaced: the moved
// file gets " (2)", " (3)" … before its extension. Returns the new path, or
// an empty string with *error set.
QString MoveToImportedFolder(const QString &path, QString *error);
