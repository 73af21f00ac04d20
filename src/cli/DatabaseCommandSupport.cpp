#include "DatabaseCommandSupport.h"

#include "CliCommand.h"

#include <QFileInfo>

namespace Cli {

void TStderrSink::ShowError(const QString &text)
{
    Note(TerminalText(text));
}

QString TerminalText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    return out;
}

bool OpenDatabase(TKAVDataBase &db, const QString &path, TKAVDataBase::TOpenMode mode)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (db.OpenDB(absolute, mode))
        return true;
    if (mode != TKAVDataBase::TOpenMode::Create) {
        // The index name as opening completes it (".dat" added when missing).
        TFPI place;
        place.strOrgFN = absolute;
        if (SplitFileName(place) && !QFileInfo::exists(place.strCompleteFN) && !QFileInfo(place.strCompleteFN).isSymLink()) {
            Note(QStringLiteral("no database at %1: the index file does not exist").arg(place.strCompleteFN));
            return false;
        }
    }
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
    if (ok && number >= 0 && number < db.Count())
        return true;
    Note(QStringLiteral("no record %1: the database has %2 records, numbered from 0").arg(text).arg(db.Count()));
    return false;
}

} // namespace Cli
