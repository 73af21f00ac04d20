#include "DatabaseLock.h"

#include "ProcessIdentity.h"
#include "core/DebugChannel.h"
#include "core/FileStore.h"
#include "core/Utilities.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Private names beside the lock: "<lock>.XXXXXX", six letters or digits, the
// pattern the leftover clean-up knows.
QString privateName(const QString &lockPath)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = lockPath + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return name;
}

bool readFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Vanished: `from` is gone (the holder's clean-up of leftovers removed it).
enum class TLink { Done, Exists, Vanished, Unsupported, Failed };

// Gives the file `from` the second name `to`, failing when `to` exists.
TLink linkNoReplace(const QString &from, const QString &to, QString &error)
{
#ifdef Q_OS_WIN
    // Moving without MOVEFILE_REPLACE_EXISTING fails when the target exists.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()), reinterpret_cast<const wchar_t *>(to.utf16()),
                    MOVEFILE_WRITE_THROUGH))
        return TLink::Done;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return TLink::Exists;
    if (code == ERROR_FILE_NOT_FOUND)
        return TLink::Vanished;
    error = QStringLiteral("system error %1").arg(code);
    return TLink::Failed;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return TLink::Done;
    const int code = errno;
    if (code == EEXIST)
        return TLink::Exists;
    if (code == ENOENT && !QFileInfo::exists(from))
        return TLink::Vanished;
    // On a file server the link may have been made although the answer got
    // lost: then the file has two names.
    struct stat info{};
    if (::stat(source.constData(), &info) == 0 && info.st_nlink == 2)
        return TLink::Done;
    if (code == EPERM || code == ENOTSUP || code == EOPNOTSUPP || code == EXDEV || code == EMLINK || code == ENOSYS)
        return TLink::Unsupported;
    error = QString::fromLocal8Bit(std::strerror(code));
    return TLink::Failed;
#endif
}

bool writeAndSync(QFile &file, const QByteArray &content)
{
    return file.write(content) == content.size() && file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace

TDatabaseLock::TDatabaseLock(const QString &indexPath, TDuration refreshInterval, TDuration staleAfter)
    : FPath(LockPathFor(indexPath)), FRefreshInterval(refreshInterval), FStaleAfter(staleAfter)
{
}

TDatabaseLock::~TDatabaseLock()
{
    Unlock();
}

QString TDatabaseLock::LockPathFor(const QString &indexPath)
{
    TFPI fpi;
    fpi.strOrgFN = indexPath;
    if (!SplitFileName(fpi))
        return {};
    const QString lock = fpi.strSubDir + QStringLiteral(".lock");
    return lock == fpi.strCompleteFN ? fpi.strCompleteFN + QStringLiteral(".lock") : lock;
}

TLockOwner TDatabaseLock::NewOwner() const
{
    const TProcessIdentity &me = CurrentProcess();
    TLockOwner owner;
    owner.Host = me.Host;
    owner.User = me.User;
    owner.Pid = me.Pid;
    owner.Started = me.Started;
    owner.StartToken = me.StartToken;
    owner.Refreshed = QDateTime::currentDateTimeUtc();
    owner.Id = QString::number(QRandomGenerator::global()->generate64(), 16);
    return owner;
}

TDatabaseLock::TCreate TDatabaseLock::CreateExclusive(const QByteArray &content)
{
    // Written completely under a private name first, so that nobody ever
    // reads a half-written lock.
    const QString temporary = privateName(FPath);
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            FError = QStringLiteral("%1: %2").arg(temporary, file.errorString());
            return TCreate::Failed;
        }
        if (!writeAndSync(file, content)) {
            FError = QStringLiteral("%1: %2").arg(temporary, file.errorString());
            file.close();
            QFile::remove(temporary);
            return TCreate::Failed;
        }
    }
    QString error;
    const TLink linked = linkNoReplace(temporary, FPath, error);
    QFile::remove(temporary); // after a move on Windows there is nothing left to remove
    switch (linked) {
    case TLink::Done:
        return TCreate::Created;
    case TLink::Exists:
        return TCreate::Exists;
    case TLink::Vanished:
        return TCreate::Again;
    case TLink::Failed:
        FError = QStringLiteral("%1: %2").arg(FPath, error);
        return TCreate::Failed;
    case TLink::Unsupported:
        break;
    }
    // No hard links here: the exclusive create is still atomic, only a reader
    // may meet the file before its content (it then counts as held).
    QFile file(FPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(FPath))
            return TCreate::Exists;
        FError = QStringLiteral("%1: %2").arg(FPath, file.errorString());
        return TCreate::Failed;
    }
    if (!writeAndSync(file, content)) {
        FError = QStringLiteral("%1: %2").arg(FPath, file.errorString());
        file.close();
        QFile::remove(FPath);
        return TCreate::Failed;
    }
    return TCreate::Created;
}

bool TDatabaseLock::IsAbandoned(const QByteArray &seen, const TLockOwner &holder, bool parsed) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto olderThanStale = [&](const QDateTime &time) {
        return time.isValid() && time.msecsTo(now) > FStaleAfter.count();
    };
    if (!parsed) {
        // Not a lock file of ours (or one caught while being written in
        // place): it ages by its modification time.
        Q_UNUSED(seen);
        return olderThanStale(QFileInfo(FPath).lastModified().toUTC());
    }
    if (SameHost(holder.Host, CurrentProcess().Host)) {
        switch (LocalProcessState(holder.Pid, holder.StartToken)) {
        case TProcessState::Gone: return true;
        case TProcessState::Running: return false;
        case TProcessState::Unknown: break;
        }
    }
    return olderThanStale(holder.Refreshed);
}

bool TDatabaseLock::RemoveIfUnchanged(const QByteArray &expected)
{
    // Moving the file to a private name is atomic; what was moved is then
    // compared at leisure. A file that is not the one expected goes back.
    const QString moved = privateName(FPath);
    if (!QFile::rename(FPath, moved))
        return false;
    QByteArray got;
    const bool read = readFile(moved, got);
    if (read && got == expected) {
        QFile::remove(moved);
        return true;
    }
    QString error;
    linkNoReplace(moved, FPath, error);
    QFile::remove(moved);
    return false;
}

TDatabaseLock::TResult TDatabaseLock::TryLock()
{
    if (FLocked)
        return TResult::Acquired;
    FError.clear();
    FHolder = TLockOwner{};
    if (FPath.isEmpty()) {
        FError = QStringLiteral("no lock file for an empty database name");
        return TResult::Failed;
    }
    // A few rounds: a lock may vanish or be taken over between the steps.
    for (int round = 0; round < 8; ++round) {
        TLockOwner owner = NewOwner();
        const QByteArray content = FormatLockFile(owner);
        switch (CreateExclusive(content)) {
        case TCreate::Created: {
            std::lock_guard guard(FMutex);
            FWritten = content;
            FLocked = true;
            break;
        }
        case TCreate::Failed:
            return TResult::Failed;
        case TCreate::Again:
            continue;
        case TCreate::Exists:
            break;
        }
        if (FLocked) {
            StartRefresher();
            return TResult::Acquired;
        }
        QByteArray seen;
        if (!readFile(FPath, seen)) {
            if (!QFileInfo::exists(FPath))
                continue; // released in between
            FError = QStringLiteral("%1: cannot be read").arg(FPath);
            return TResult::Failed;
        }
        TLockOwner holder;
        const bool parsed = ParseLockFile(seen, holder);
        FHolder = holder;
        if (!IsAbandoned(seen, holder, parsed))
            return TResult::Held;
        if (RemoveIfUnchanged(seen))
            DebugChannel(TDebugModule::Database)
                .Write(QStringLiteral("Lock - abandoned lock of %1 on %2 (process %3) removed <%4>")
                           .arg(holder.User, holder.Host).arg(holder.Pid).arg(FPath));
    }
    return TResult::Held;
}

TDatabaseLock::TResult TDatabaseLock::Lock(TDuration wait)
{
    const QDeadlineTimer deadline(wait);
    for (;;) {
        const TResult result = TryLock();
        if (result != TResult::Held || deadline.hasExpired())
            return result;
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
            std::chrono::milliseconds(100), std::chrono::milliseconds(deadline.remainingTime())));
    }
}

void TDatabaseLock::Unlock()
{
    StopRefresher();
    if (!FLocked)
        return;
    FLocked = false;
    QByteArray written;
    {
        std::lock_guard guard(FMutex);
        written = FWritten;
        FWritten.clear();
    }
    RemoveIfUnchanged(written);
}

void TDatabaseLock::StartRefresher()
{
    {
        std::lock_guard guard(FMutex);
        FStop = false;
    }
    FRefresher = std::thread([this] { RefreshLoop(); });
}

void TDatabaseLock::StopRefresher()
{
    {
        std::lock_guard guard(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    if (FRefresher.joinable())
        FRefresher.join();
}

void TDatabaseLock::RefreshLoop()
{
    std::unique_lock guard(FMutex);
    for (;;) {
        if (FWake.wait_for(guard, FRefreshInterval, [this] { return FStop; }))
            return;
        guard.unlock();
        const bool stillOurs = Refresh();
        guard.lock();
        if (!stillOurs)
            return;
    }
}

bool TDatabaseLock::Refresh()
{
    QByteArray written;
    {
        std::lock_guard guard(FMutex);
        written = FWritten;
    }
    QByteArray current;
    // A file server that does not answer this once is tried again next time.
    if (!readFile(FPath, current))
        return QFileInfo::exists(FPath) || !QFileInfo::exists(QFileInfo(FPath).absolutePath());
    // Taken over (after this host slept longer than the stale time): the
    // other holder's file is left alone.
    if (current != written)
        return false;
    TLockOwner owner;
    ParseLockFile(written, owner);
    owner.Refreshed = QDateTime::currentDateTimeUtc();
    const QByteArray content = FormatLockFile(owner);
    // Once the new content replaced the old, it is ours to compare against,
    // even when only the folder sync after the rename failed.
    FileStore::TWriteReport report;
    if (!FileStore::WriteWholeFile(FPath, content, &report) && !report.Replaced)
        return true; // the old content stays and ages; the next round tries again
    std::lock_guard guard(FMutex);
    FWritten = content;
    return true;
}
