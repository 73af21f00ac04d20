/*
 * Takes a database's inter-process lock for the commands that write it and turns each outcome into
 * an exit code with a message. LockWait reads the wait time from the environment. LockDatabase
 * makes sure the lock's folder exists, waits for the lock, and describes the holder when another
 * process keeps it. Once the lock is held, it removes temporaries left by an interrupted write, at
 * a point where no other writer can be working on the index.
 */
#include "DatabaseLockSupport.h"

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/ResourceStrings.h"
#include "database/LeftoverTemporaries.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

TDatabaseLock::TDuration LockWait()
{
    constexpr double kDefaultSeconds = 10.0;
    bool ok = false;
    const double seconds = qEnvironmentVariable("KAVISTO_LOCK_WAIT").toDouble(&ok);
    // A value that cannot be parsed, or a negative one, falls back to 10 s: "2.5" gives 2500 ms,
    // while "-1" or "abc" give 10000 ms.
    const double wait = ok && seconds >= 0 ? seconds : kDefaultSeconds;
    // Truncates to whole milliseconds, so "0.0005" becomes 0 ms.
    return TDatabaseLock::TDuration(static_cast<qint64>(wait * 1000));
}

int LockDatabase(TDatabaseLock &lock, const QString &indexPath, bool mayCreate)
{
    const QString folder = QFileInfo(lock.LockPath()).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // Without mayCreate, a missing folder means there can be no index, so this fails before
        // any lock file is attempted.
        if (!mayCreate)
            return Failure(QStringLiteral("the database %1 does not exist").arg(QDir::toNativeSeparators(indexPath)));
        if (!QDir().mkpath(folder))
            return Failure(TerminalText(LoadResString(rszErrorHeader) + FormatResString(rszErrorCreateFolder, folder)));
    }
    switch (lock.Lock(LockWait())) {
    case TDatabaseLock::TResult::Acquired:
        break;
    case TDatabaseLock::TResult::Held: {
        const TLockOwner &holder = lock.Holder();
        const QString index = QDir::toNativeSeparators(indexPath);
        // An empty Host means the lock file named no owner, so the message points at the file
        // itself and leaves removing it to the user.
        if (holder.Host.isEmpty())
            Note(QStringLiteral("the database %1 is locked: %2 is no lock file of this program and not older than "
                                "10 minutes; remove it only if no one is working with the database")
                     .arg(index, QDir::toNativeSeparators(lock.LockPath())));
        else
            Note(QStringLiteral("the database %1 is in use by user %2 on host %3 (process %4, lock refreshed %5); "
                                "try again later")
                     .arg(index, holder.User, holder.Host)
                     .arg(holder.Pid)
                     .arg(holder.Refreshed.toLocalTime().toString(Qt::ISODate)));
        // The separate kLocked code (3) lets a caller tell a busy database apart from a real
        // failure and retry.
        return kLocked;
    }
    case TDatabaseLock::TResult::Failed:
        return Failure(QStringLiteral("cannot lock the database %1: %2")
                           .arg(QDir::toNativeSeparators(indexPath), lock.Error()));
    }
    // Reached only after Acquired, since both other cases return, so the cleanup always runs with
    // the lock held.
    for (const QString &path : RemoveLeftoverTemporaries(indexPath))
        Note(QStringLiteral("removed %1, left behind by an interrupted write").arg(QDir::toNativeSeparators(path)));
    return kSuccess;
}

} // namespace Cli
