/*
 * Keeps the recent-database list newest first with each file named once. RememberRecentDatabase
 * first drops every entry naming the same file through ForgetRecentDatabase, then prepends the
 * path with native separators and cuts the tail down to kRecentDatabaseCount entries.
 */
#include "settings/IniFileRecentDatabases.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Two spellings of one file (separators, "..", a relative path) are one entry.
QString Normalised(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

} // namespace

void ForgetRecentDatabase(QStringList &recent, const QString &path)
{
    const QString wanted = Normalised(path);
    recent.removeIf([&wanted](const QString &entry) {
        // Each stored entry is normalised again before comparing, so a saved "C:\db\x.idx" matches
        // "C:/db/../db/x.idx".
        return Normalised(entry).compare(wanted, kFileNameCase) == 0;
    });
}

void RememberRecentDatabase(QStringList &recent, const QString &path)
{
    ForgetRecentDatabase(recent, path);
    recent.prepend(QDir::toNativeSeparators(Normalised(path)));
    while (recent.size() > kRecentDatabaseCount)
        recent.removeLast();
}
