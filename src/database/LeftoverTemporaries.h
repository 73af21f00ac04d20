#pragma once
// Temporary files a killed writer leaves behind. Every file of a database is
// replaced through a temporary copy "<file>.XXXXXX" (six letters or digits)
// in the same folder, renamed over the file when complete; a process killed
// in between leaves that copy. Where the system offers unnamed temporary
// files (Linux with O_TMPFILE on most local file systems) the copy has no name
// and nothing is left; on file servers and other systems it has one.
//
// Only names that are exactly such a copy of a file of this database count:
// of the index, of the lock file, and of a record file (record file names are
// letters only) in the record folder. Only plain files are removed, never
// links or folders. Call this only while holding the database's lock, so no
// writer of this database is at work.

#include <QString>
#include <QStringList>

// Removes the leftovers of the database with this index file; returns the
// paths removed.
QStringList RemoveLeftoverTemporaries(const QString &indexPath);
