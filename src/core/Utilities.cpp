#include "Utilities.h"

#include "DebugChannel.h"
#include "ResourceStrings.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsPathDelimiter(QChar c)
{
#ifdef Q_OS_WIN
    // Qt hands out "/" on Windows as well; neither may appear in a file name.
    return c == u'\\' || c == u'/' || c == u':';
#else
    return c == u'/';
#endif
}

qsizetype LastDelimiter(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]))
            return i;
    return -1;
}

// The folder without its trailing separator, unless that separator is the
// root itself ("/", "C:\") or follows another delimiter.
QString FolderWithoutSeparator(const QString &path)
{
    const qsizetype last = path.size() - 1;
    if (last >= 1 && path[last] != u':' && !IsPathDelimiter(path[last - 1]))
        return path.left(last);
    return path;
}

} // namespace

QChar PathSeparator()
{
#ifdef Q_OS_WIN
    return u'\\';
#else
    return u'/';
#endif
}

bool SplitFileName(TFPI &fpi)
{
    if (fpi.strOrgFN.isEmpty()) {
        fpi = TFPI{};
        return false;
    }
    const QString &path = fpi.strOrgFN;
    const qsizetype delimiter = LastDelimiter(path);
    fpi.strPath = path.left(delimiter + 1);
    fpi.strNameExt = path.mid(delimiter + 1);
    const qsizetype dot = fpi.strNameExt.lastIndexOf(u'.');
    fpi.strExt = dot >= 0 ? fpi.strNameExt.mid(dot) : QString();
    if (!fpi.strExt.isEmpty()) {
        fpi.strName = fpi.strNameExt.left(fpi.strNameExt.size() - fpi.strExt.size());
    } else {
        fpi.strExt = QStringLiteral(".dat");
        fpi.strName = fpi.strNameExt;
        fpi.strNameExt += fpi.strExt;
    }
    fpi.strDir = FolderWithoutSeparator(fpi.strPath);
    fpi.strSubDir = fpi.strPath + fpi.strName;
    fpi.strCompleteFN = fpi.strPath + fpi.strNameExt;

    const TDebugChannel &debug = DebugChannel(TDebugModule::Utilities);
    if (debug.Active()) {
        debug.Write(QStringLiteral("strOrgFN: ") + fpi.strOrgFN);
        debug.Write(QStringLiteral("strPath\t: ") + fpi.strPath);
        debug.Write(QStringLiteral("strNameExt: ") + fpi.strNameExt);
        debug.Write(QStringLiteral("strExt\t: ") + fpi.strExt);
        debug.Write(QStringLiteral("strName\t: ") + fpi.strName);
        debug.Write(QStringLiteral("strPath\t: ") + fpi.strPath);
        debug.Write(QStringLiteral("strDir\t: ") + fpi.strDir);
        debug.Write(QStringLiteral("strSubDir: ") + fpi.strSubDir);
        debug.Write(QStringLiteral("strCompleteFN: ") + fpi.strCompleteFN);
    }
    return true;
}

QString EncodeUniqueName(const QString &dateTimeText)
{
    // The random letters come from a generator seeded once per run: seeding
    // from the clock on every call gave two names drawn within one clock
    // tick the same letters, and the second record overwrote the first.
    QRandomGenerator *random = QRandomGenerator::global();
    QString name;
    name.reserve(dateTimeText.size());
    for (const QChar c : dateTimeText) {
        const int digit = c.digitValue();
        if (digit >= 0 && digit <= 9)
            name.append(QChar(u'A' + digit));
        else
            name.append(QChar(u'A' + static_cast<char16_t>(random->bounded(20))));
    }
    return name;
}

QString MakeUniqueName(const std::function<bool(const QString &)> &isTaken)
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString text = locale.toString(now.date(), QLocale::ShortFormat) + u' '
                         + locale.toString(now.time(), QLocale::LongFormat);
    QString name = EncodeUniqueName(text);
    if (!isTaken)
        return name;
    // A format with few non-digits leaves few random letters; after many
    // draws one more letter per draw makes an end certain.
    for (int draws = 1; isTaken(name); ++draws) {
        name = EncodeUniqueName(text);
        if (draws > 100)
            name += EncodeUniqueName(QString(draws - 100, u' '));
    }
    return name;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}
