/*
 * Imports a file from the watched folder without disturbing the window's database state, then
 * moves it aside. ImportWatchedFile swaps in a collecting error sink and remembers the current
 * record, so store errors come back as texts and the cursor returns afterwards. The fingerprint
 * cache catches up with the database first. Only added or duplicate files are moved, and only when
 * asked, into the "importiert" subfolder beside them under a free name.
 */
#include "WatchedFileImport.h"

#include "core/ErrorSink.h"
#include "core/ResourceStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Tries names until one is free; a thousand files of one name in the folder
// means something else is wrong.
constexpr int kMaxNameTries = 1000;

} // namespace

QString ImportedFolderName()
{
    return QStringLiteral("importiert");
}

QString MoveToImportedFolder(const QString &path, QString *error)
{
    const QFileInfo source(path);
    const QString folder = source.absolutePath() + QLatin1Char('/') + ImportedFolderName();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QDir().mkpath(folder)) {
        *error = FormatResString(rszImportFolderMoveFailed, shown);
        return {};
    }
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // For example, "Brand.txt" is tried as "Brand.txt", then "Brand (2).txt", "Brand (3).txt";
        // completeBaseName keeps inner dots, so "a.b.txt" gives "a.b (2).txt".
        const QString name = n == 1 ? source.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QString target = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // QFile::rename never replaces an existing file; a name taken in the
        // meantime only costs another try.
        if (QFile::rename(path, target))
            return target;
        // A failed rename with the source gone means the file left by other means, and further
        // names cannot help.
        if (!QFileInfo::exists(path))
            break;
    }
    *error = FormatResString(rszImportFolderMoveFailed, shown);
    return {};
}

TWatchedImport ImportWatchedFile(TKAVDataBase &database, const QString &path, TFingerprintCache &duplicates,
                                 bool moveImported)
{
    TWatchedImport watched;
    const int cursor = database.ActualRecord();
    TErrorSink *const windowSink = database.ErrorSink();
    TCollectingErrorSink collected;
    database.SetErrorSink(&collected);
    duplicates.Follow(database);
    watched.Import = ImportProcessDataFile(database, path, nullptr, {}, &duplicates);
    // The window's sink and cursor come back whatever the outcome, before the file is moved.
    database.SetErrorSink(windowSink);
    database.RestoreCursor(cursor);
    watched.StoreErrors = collected.Texts;

    const TImportOutcome outcome = watched.Import.Outcome;
    if (moveImported && (outcome == TImportOutcome::Added || outcome == TImportOutcome::Duplicate))
        watched.MovedTo = MoveToImportedFolder(path, &watched.MoveError);
    return watched;
}
