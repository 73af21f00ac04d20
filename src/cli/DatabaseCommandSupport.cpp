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

bool OpenDatabase(TKAVDataBase &db, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (db.OpenDB(absolute))
        return true;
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
