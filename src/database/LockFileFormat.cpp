/*
 * Writes and reads the lock file text. FormatLockFile emits the format line, then seven keys in
 * fixed order, with times in UTC with milliseconds. ParseLockFile starts from an empty owner and
 * takes keys in any order. It accepts the result only with a host, a numeric pid and a valid
 * refresh time.
 */
#include "LockFileFormat.h"

#include <QList>

namespace {

const QByteArray kFirstLine = QByteArrayLiteral("Kavisto database lock");

QByteArray isoTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toUtf8();
}

// A time that cannot be written back in the same form (a year past 9999
// once turned into UTC) counts as no time.
QDateTime parseTime(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate).toUTC();
    // Example: "9999-12-31T23:00:00-02:00" lands in year 10000 once turned into UTC, so it yields
    // an invalid time.
    return time.isValid() && time.date().year() >= 1 && time.date().year() <= 9999 ? time : QDateTime();
}

// Values are single lines: a line break in a user or host name would forge
// another key.
QByteArray oneLine(const QString &value)
{
    QString text = value;
    // CR becomes a blank as well. Otherwise a trailing CR would be chopped by the parser when the
    // file is read back.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.toUtf8();
}

} // namespace

QByteArray FormatLockFile(const TLockOwner &owner)
{
    QByteArray out = kFirstLine + '\n';
    out += "host=" + oneLine(owner.Host) + '\n';
    out += "user=" + oneLine(owner.User) + '\n';
    out += "pid=" + QByteArray::number(owner.Pid) + '\n';
    out += "started=" + isoTime(owner.Started) + '\n';
    out += "process=" + oneLine(owner.StartToken) + '\n';
    out += "refreshed=" + isoTime(owner.Refreshed) + '\n';
    out += "id=" + oneLine(owner.Id) + '\n';
    return out;
}

bool ParseLockFile(const QByteArray &bytes, TLockOwner &owner)
{
    // Resetting first means a rejected or partial file keeps no fields from an earlier parse.
    owner = TLockOwner{};
    const QList<QByteArray> lines = bytes.split('\n');
    // trimmed() lets the format line carry a CR or surrounding blanks.
    if (lines.isEmpty() || lines.first().trimmed() != kFirstLine)
        return false;
    bool pidOk = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        // Lines without '=' or with an empty key are skipped. Only the first '=' splits, so a
        // value may contain more.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "host")
            owner.Host = value;
        else if (key == "user")
            owner.User = value;
        else if (key == "pid")
            owner.Pid = value.toLongLong(&pidOk);
        else if (key == "started")
            owner.Started = parseTime(value);
        else if (key == "process")
            owner.StartToken = value;
        else if (key == "refreshed")
            owner.Refreshed = parseTime(value);
        else if (key == "id")
            owner.Id = value;
    }
    return !owner.Host.isEmpty() && pidOk && owner.Refreshed.isValid();
}
