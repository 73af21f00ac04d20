/*
 * Builds one database's cache file path from the SHA-256 of its index file's absolute path, placed
 * in the given folder or the user's cache folder.
 */
#include "DatabaseCachePath.h"

#include "core/Sha256.h"

#include <QFileInfo>
#include <QStandardPaths>

QString DatabaseCachePath(const QString &indexPath, const QString &kind, const QString &suffix, const QString &folder)
{
    const QString place = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/') + kind
        : folder;
    // Hashing the absolute path gives one index reached by different relative spellings the same
    // cache; the hex digest is 64 characters and safe in file names.
    const QByteArray key = Sha256(QFileInfo(indexPath).absoluteFilePath().toUtf8()).toHex();
    return place + QLatin1Char('/') + QString::fromLatin1(key) + suffix;
}
