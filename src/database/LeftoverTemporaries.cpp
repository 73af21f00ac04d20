/*
 * Deletes the named temporary copies a killed writer leaves behind, using two patterns. In the
 * index's folder, the index or lock file name followed by a six-character suffix matches. In the
 * record folder, a letters-only name with that suffix matches. Only regular files that are no
 * links are removed, and the returned list holds just the paths whose removal succeeded.
 */
#include "LeftoverTemporaries.h"

#include "DatabaseLock.h"
#include "core/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSuffix = QStringLiteral(R"(\.[A-Za-z0-9]{6})");
// The copy of a converted older index is kept as "<index>.legacy": six
// letters, yet no temporary.
const QString kKeptCopy = QStringLiteral("legacy");

QStringList removeMatching(const QString &folder, const QRegularExpression &pattern)
{
    QStringList removed;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // suffix() is the text after the last dot. So "<index>.legacy" matches the six-character
        // pattern yet is kept, and a record-folder name ending in ".legacy" is spared the same
        // way.
        if (entry.isSymLink() || !entry.isFile() || !pattern.match(entry.fileName()).hasMatch()
            || entry.suffix() == kKeptCopy)
            continue;
        // A failed removal is passed over silently and left out of the result.
        if (QFile::remove(entry.filePath()))
            removed << entry.filePath();
    }
    return removed;
}

} // namespace

QStringList RemoveLeftoverTemporaries(const QString &indexPath)
{
    TFPI fpi;
    fpi.strOrgFN = QFileInfo(indexPath).absoluteFilePath();
    // Without a path that splits or an index base name, nothing is removed and the list is empty.
    if (!SplitFileName(fpi) || fpi.strName.isEmpty())
        return {};
    const QString indexName = QFileInfo(fpi.strCompleteFN).fileName();
    const QString lockName = QFileInfo(TDatabaseLock::LockPathFor(fpi.strCompleteFN)).fileName();
    // Escaping keeps the dots of the file names literal. The anchors demand a whole-name match, so
    // "<index>.ab12cd.x" is spared.
    const QRegularExpression besideIndex(QStringLiteral("^(?:%1|%2)%3$")
                                             .arg(QRegularExpression::escape(indexName),
                                                  QRegularExpression::escape(lockName), kSuffix));
    const QRegularExpression inRecordFolder(QStringLiteral("^[A-Za-z]+%1$").arg(kSuffix));
    QStringList removed = removeMatching(fpi.strDir, besideIndex);
    removed += removeMatching(fpi.strSubDir, inRecordFolder);
    return removed;
}
