#pragma once
// The lock of the commands that write a database (import, delete): taken
// before the database is opened and held until the command ends, so two
// writers never work on the same index at once. Commands that only read take
// none.

#include "database/DatabaseLock.h"

namespace Cli {

// Seconds a writing command waits for a lock held by another process:
// KAVISTO_LOCK_WAIT (seconds, fractions allowed) when set, else 10.
TDatabaseLock::TDuration LockWait();

// Takes the lock for the database whose index is indexPath (absolute), then
// removes temporary files a killed writer left behind. The lock lives in the
// index's folder: a command that may create the database (import) creates a
// missing folder first; for the others a missing folder means there is no
// database. Returns kSuccess with the lock held; kLocked when another process
// still held it after the wait, kFailure when there is no database folder or
// the lock file cannot be made; both after printing why.
int LockDatabase(TDatabaseLock &lock, const QString &indexPath, bool mayCreate);

} // namespace Cli
