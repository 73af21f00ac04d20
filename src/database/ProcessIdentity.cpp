#include "ProcessIdentity.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTimeZone>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
QByteArray readProcFile(const QString &path)
{
    // Files under /proc report size 0; read until the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

QString bootId()
{
    static const QString id = QString::fromLatin1(readProcFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    return id;
}

// Field 22 of /proc/<pid>/stat: the start in clock ticks after boot. The
// command name (field 2) may hold blanks and parentheses, so the fields are
// counted from the last ')'. A zombie (killed, not yet reaped by its parent)
// counts as gone: it holds nothing any more.
bool startTicks(qint64 pid, qint64 &ticks, bool &exists)
{
    const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    exists = !stat.isEmpty();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (!fields.isEmpty() && (fields[0] == "Z" || fields[0] == "X"))
        exists = false;
    constexpr int kStartTimeField = 22 - 3; // fields after ')' start with field 3
    if (fields.size() <= kStartTimeField)
        return false;
    bool ok = false;
    ticks = fields[kStartTimeField].toLongLong(&ok);
    return ok;
}

QDateTime bootTime()
{
    const QList<QByteArray> lines = readProcFile(QStringLiteral("/proc/stat")).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("btime "))
            return QDateTime::fromSecsSinceEpoch(line.mid(6).trimmed().toLongLong(), QTimeZone::utc());
    return {};
}

QString linuxStartToken(qint64 ticks)
{
    return bootId() + QLatin1Char(':') + QString::number(ticks);
}
#endif

#ifdef Q_OS_WIN
bool creationTime(qint64 pid, quint64 &time, bool &exists)
{
    exists = false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        // Access denied means the process exists but belongs to someone else.
        exists = GetLastError() == ERROR_ACCESS_DENIED;
        return false;
    }
    DWORD code = 0;
    exists = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    FILETIME created, exited, kernel, user;
    const bool ok = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!ok)
        return false;
    time = (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return true;
}
#endif

QString userName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

TProcessIdentity makeCurrent()
{
    TProcessIdentity me;
    me.Host = QSysInfo::machineHostName();
    me.User = userName();
    me.Pid = QCoreApplication::applicationPid();
#if defined(Q_OS_LINUX)
    qint64 ticks = 0;
    bool exists = false;
    if (startTicks(me.Pid, ticks, exists)) {
        me.StartToken = linuxStartToken(ticks);
        const QDateTime boot = bootTime();
        const long perSecond = sysconf(_SC_CLK_TCK);
        if (boot.isValid() && perSecond > 0)
            me.Started = boot.addMSecs(ticks * 1000 / perSecond);
    }
#elif defined(Q_OS_WIN)
    quint64 created = 0;
    bool exists = false;
    if (creationTime(me.Pid, created, exists)) {
        me.StartToken = QString::number(created);
        // FILETIME counts 100 ns steps from 1601-01-01.
        constexpr quint64 kFrom1601To1970 = 116444736000000000ULL;
        me.Started = QDateTime::fromMSecsSinceEpoch(qint64((created - kFrom1601To1970) / 10000), QTimeZone::utc());
    }
#endif
    if (!me.Started.isValid())
        me.Started = QDateTime::currentDateTimeUtc();
    return me;
}

} // namespace

const TProcessIdentity &CurrentProcess()
{
    static const TProcessIdentity me = makeCurrent();
    return me;
}

bool SameHost(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TProcessState LocalProcessState(qint64 pid, const QString &startToken)
{
    if (pid <= 0)
        return TProcessState::Unknown;
#if defined(Q_OS_LINUX)
    qint64 ticks = 0;
    bool exists = false;
    const bool known = startTicks(pid, ticks, exists);
    if (!exists) {
        // Without /proc (a container without it) ask the kernel directly.
        if (!QFile::exists(QStringLiteral("/proc/self/stat")))
            return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? TProcessState::Unknown : TProcessState::Gone;
        return TProcessState::Gone;
    }
    if (startToken.isEmpty() || !known)
        return TProcessState::Running;
    return linuxStartToken(ticks) == startToken ? TProcessState::Running : TProcessState::Gone;
#elif defined(Q_OS_WIN)
    quint64 created = 0;
    bool exists = false;
    const bool known = creationTime(pid, created, exists);
    if (!exists)
        return TProcessState::Gone;
    if (startToken.isEmpty() || !known)
        return TProcessState::Running;
    return QString::number(created) == startToken ? TProcessState::Running : TProcessState::Gone;
#else
    // Without a start token a living process with the id may be another one;
    // the lock then ages like a foreign one.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
        return startToken.isEmpty() ? TProcessState::Running : TProcessState::Unknown;
    return TProcessState::Gone;
#endif
}
