/*
 * Gives the database commands their shared helpers: turning database messages into terminal text,
 * opening a database with a stated reason on failure, and checking a record number.
 * ReadProcessLines ties them together: without a record number it reads the file itself; with one
 * it opens the database read-only and fetches that record's lines. OpenDatabase and RecordNumber
 * print their own notes on stderr, while ReadProcessLines returns its message in error for the
 * caller to print.
 */
#include "DatabaseCommandSupport.h"

#include "CliCommand.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace Cli {

void TStderrSink::ShowError(const QString &text)
{
    Note(TerminalText(text));
}

QString TerminalText(const QString &text)
{
    QString out = text;
    // Each "\n\r" pair becomes one line feed, e.g. "a\n\rb" turns into "a\nb"; other line breaks
    // stay as they are.
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return out;
}

bool OpenDatabase(TKAVDataBase &db, const QString &path, TKAVDataBase::TOpenMode mode)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (db.OpenDB(absolute, mode))
        return true;
    // In Create mode a missing index is not an error in itself, so this check is skipped and any
    // failure falls through to the general message below.
    if (mode != TKAVDataBase::TOpenMode::Create) {
        // The index name as opening completes it (".dat" added when missing).
        TFPI place;
        place.strOrgFN = absolute;
        // A dangling link does not count as existing, so the isSymLink test keeps a broken link
        // from being reported as a missing index; that case gets the database's own error text
        // instead.
        if (SplitFileName(place) && !QFileInfo::exists(place.strCompleteFN) && !QFileInfo(place.strCompleteFN).isSymLink()) {
            Note(QStringLiteral("no database at %1: the index file does not exist").arg(place.strCompleteFN));
            return false;
        }
    }
    // OpenDB may fail without an error text, so there is a general message that names the absolute
    // path.
    if (db.OpenError().isEmpty())
        Note(QStringLiteral("cannot open the database %1").arg(absolute));
    else
        Note(TerminalText(db.OpenError()));
    return false;
}

bool RecordNumber(const TKAVDataBase &db, const QString &text, int &number)
{
    bool ok = false;
    number = text.toInt(&ok);
    // Text that is not a number fails, and so does a value outside the range; with 3 records, "3"
    // and "-1" both fail and the note says "3 records, numbered from 0".
    if (ok && number >= 0 && number < db.Count())
        return true;
    Note(QStringLiteral("no record %1: the database has %2 records, numbered from 0").arg(text).arg(db.Count()));
    return false;
}

bool RecordOption(const QCommandLineParser &parser, const QCommandLineOption &option, int &record)
{
    // Set before the isSet test so that a missing option yields -1, which ReadProcessLines takes
    // as "read the file directly".
    record = -1;
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    record = parser.value(option).toInt(&ok);
    // "abc" or "-2" give false, which the callers report as a usage error; a value past the last
    // record is only caught once the database is open.
    return ok && record >= 0;
}

bool ReadProcessLines(const QString &file, int record, TLineList &lines, QString &error)
{
    if (record < 0) {
        QByteArray bytes;
        QString reason;
        if (const auto status = FileStore::ReadFile(file, bytes, &reason); status != FileStore::TReadStatus::Ok) {
            error = ReadFailureText(status, file, reason);
            return false;
        }
        lines = TLineList::FromBytes(bytes);
        return true;
    }
    TKAVDataBase database;
    if (!database.OpenDB(QFileInfo(file).absoluteFilePath(), TKAVDataBase::TOpenMode::Read)) {
        const QString why = database.OpenError().isEmpty() ? QStringLiteral("no database")
                                                           : TerminalText(database.OpenError());
        error = QStringLiteral("cannot open %1: %2").arg(file, why);
        return false;
    }
    // Negative numbers were handled by the branch above, so only the upper bound is left to check.
    if (record >= database.Count()) {
        error = QStringLiteral("%1 has %2 records; there is no record %3").arg(file).arg(database.Count()).arg(record);
        return false;
    }
    bool ok = false;
    lines = database.GetRecord(record, &ok, &error);
    if (!ok)
        error = TerminalText(error);
    return ok;
}

} // namespace Cli
