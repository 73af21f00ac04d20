#pragma once
// The lock that lets one process at a time write a database. It is a file
// beside the index: for the index <folder>/<name>.<ext> (".dat" when the name
// has none) the lock is <folder>/<name>.lock, so the lock goes with the record
// folder <folder>/<name> that all indexes of that name share. An index that
// is itself called <name>.lock has the lock <name>.lock.lock.
//
// The file names its holder (host, user, process id and start, the time of
// the last refresh; format in LockFileFormat.h). It is created atomically: the
// content is written to a temporary file first, which is then hard-linked to
// the lock name (where the file system has no hard links, an exclusive create
// writes it in place), so of two processes starting together only one gets it.
//
// A lock is abandoned, and taken over, when
// - its holder ran on this host and that process is gone (or its id now
//   belongs to a process that started later), or
// - its holder ran on another host and it has not been refreshed for
//   staleAfter (10 minutes by default): a database on a file server is seen
//   by several hosts, none of which can look at another's processes;
// - it cannot be read as a lock file and is older than staleAfter.
// The holder rewrites its lock every refreshInterval (1 minute by default)
// from a thread of its own, so a long command on the window thread cannot let
// it age. Taking over moves exactly the file that was judged abandoned out of
// the way (rename to a private name and compare); a file that changed in
// between is put back.
//
// Widget-free; what to tell the user is up to the caller (Holder(), Error()).

#include "LockFileFormat.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TDatabaseLock {
public:
    using TDuration = std::chrono::milliseconds;
    static constexpr TDuration kDefaultRefreshInterval{60 * 1000};
    static constexpr TDuration kDefaultStaleAfter{10 * 60 * 1000};

    explicit TDatabaseLock(const QString &indexPath, TDuration refreshInterval = kDefaultRefreshInterval,
                           TDuration staleAfter = kDefaultStaleAfter);
    // Releases the lock when held.
    ~TDatabaseLock();
    TDatabaseLock(const TDatabaseLock &) = delete;
    TDatabaseLock &operator=(const TDatabaseLock &) = delete;

    enum class TResult {
        Acquired, // this object holds the lock
        Held,     // another holder has it: see Holder()
        Failed    // the lock file cannot be made (folder not writable ...): see Error()
    };
    // One attempt, taking over an abandoned lock.
    TResult TryLock();
    // Attempts until the lock is had or wait has passed.
    TResult Lock(TDuration wait);
    // Removes the lock file if it is still this object's own.
    void Unlock();
    bool IsLocked() const { return FLocked; }

    // After Held: who holds the lock. Host and user are empty when the file
    // could not be read as a lock file.
    const TLockOwner &Holder() const { return FHolder; }
    // After Failed: what went wrong, naming the file.
    const QString &Error() const { return FError; }
    const QString &LockPath() const { return FPath; }

    static QString LockPathFor(const QString &indexPath);

private:
    // Again: the temporary file was removed before it got the lock's name.
    enum class TCreate { Created, Exists, Again, Failed };
    TCreate CreateExclusive(const QByteArray &content);
    bool IsAbandoned(const QByteArray &seen, const TLockOwner &holder, bool parsed) const;
    // Removes the lock file when it still holds exactly these bytes.
    bool RemoveIfUnchanged(const QByteArray &expected);
    TLockOwner NewOwner() const;

    void StartRefresher();
    void StopRefresher();
    void RefreshLoop();
    bool Refresh();

    QString FPath;
    TDuration FRefreshInterval;
    TDuration FStaleAfter;
    bool FLocked = false;
    TLockOwner FHolder;
    QString FError;

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    QByteArray FWritten; // the lock file as this object last wrote it (under FMutex)
    std::thread FRefresher;
};
