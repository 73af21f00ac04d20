// kavisto-cli export DB N OUT: writes record N's file content, decrypted.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"

#include <QCommandLineParser>

namespace {

int exportRecord(const QStringList &arguments)
{
    QCommandLineParser parser;
    // After DB everything is an argument, so that a record number "-1" is
    // reported as a bad record number, not as an unknown option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("Record number, counted from 0."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Where to write the record, decrypted."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("export"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return Cli::CommandUsageError(parser, QStringLiteral("export"), QStringLiteral("DB, N and OUT expected"));
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, args[0], TKAVDataBase::TOpenMode::Read))
        return Cli::kFailure;
    int number = 0;
    if (!Cli::RecordNumber(db, args[1], number))
        return Cli::kFailure;
    QByteArray bytes;
    QString error;
    if (!db.RecordBytes(number, bytes, &error))
        return Cli::Failure(Cli::TerminalText(error));
    if (!Cli::WriteWholeFile(args[2], bytes, error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("export", "DB N OUT", exportRecord);
