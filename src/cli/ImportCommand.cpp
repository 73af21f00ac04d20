// kavisto-cli import [--plain] DB FILE...: adds each process-data file as a
// new record, as the GUI's import does: files of 10 lines or fewer or whose
// first line lacks "block" are skipped with a note; the record is stored in
// canonical form in the file's text encoding, encrypted unless --plain. The
// first file that cannot be read ends the import with its (2014) message.
// Prints "<record number>\t<source name>" for every record added.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/DataTypes.h"
#include "core/ResourceStrings.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

#include <QFileInfo>
#include <cstdio>

#include <QCommandLineParser>

namespace {

int importFiles(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption plainOption(QStringLiteral("plain"), QStringLiteral("Store the records unencrypted."));
    parser.addOption(plainOption);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file; created when missing."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace files to import."),
                                 QStringLiteral("FILE..."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("import"), arguments))
        return *end;
    QStringList args = parser.positionalArguments();
    const bool plain = parser.isSet(plainOption);
    if (args.size() < 2)
        return Cli::CommandUsageError(parser, QStringLiteral("import"), QStringLiteral("DB and at least one FILE expected"));
    // Set here, never taken from the GUI's settings.
    Settings().UseEncryption = !plain;

    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, args.takeFirst(), TKAVDataBase::TOpenMode::Create))
        return Cli::kFailure;
    for (const QString &file : args) {
        const QString fullName = QFileInfo(file).absoluteFilePath();
        QByteArray bytes;
        QString error;
        if (!Cli::ReadWholeFile(fullName, bytes, error))
            return Cli::Failure(Cli::TerminalText(FormatResString(rszErrorReadFile, fullName)));
        const TLineList lines = TLineList::FromBytes(bytes);
        if (lines.Count() <= 10) {
            Cli::Note(QStringLiteral("skipped %1: 10 lines or fewer").arg(file));
            continue;
        }
        if (!lines[0].contains(QLatin1String("block"))) {
            Cli::Note(QStringLiteral("skipped %1: the first line lacks \"block\"").arg(file));
            continue;
        }
        TKAV kav;
        ReadProcessData(lines, kav);
        TLineList record;
        record.Encoding = lines.Encoding;
        WriteProcessData(record, kav);
        record.Encoding = lines.Encoding;
        const QString sourceName = QFileInfo(fullName).fileName();
        const int number = db.Add(record, sourceName);
        if (number < 0)
            return Cli::kFailure; // the (2015) message is on stderr already
        Cli::Print(QStringLiteral("%1\t%2\n").arg(number).arg(sourceName));
        std::fflush(stdout); // a watcher learns of each record as soon as it is stored
    }
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("import", "[--plain] DB FILE...", importFiles);
