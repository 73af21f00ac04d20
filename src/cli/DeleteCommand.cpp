// kavisto-cli delete DB N: deletes record N (its index entry and its file).
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "database/Cryptography.h"
#include "database/FileStore.h"
#include "settings/IniFile.h"

#include <QCommandLineParser>

namespace {

int deleteRecord(const QStringList &arguments)
{
    QCommandLineParser parser;
    // After DB everything is an argument, so that a record number "-1" is
    // reported as a bad record number, not as an unknown option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("Record number, counted from 0."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("delete"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return Cli::CommandUsageError(parser, QStringLiteral("delete"), QStringLiteral("DB and N expected"));
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, args[0], TKAVDataBase::TOpenMode::Write))
        return Cli::kFailure;
    int number = 0;
    if (!Cli::RecordNumber(db, args[1], number))
        return Cli::kFailure;
    // The rewritten index keeps the form it had: encrypted unless it was plain.
    QByteArray index;
    FileStore::ReadWholeFile(db.IndexPath(), index);
    Settings().UseEncryption = index.isEmpty() || IsEncrypted(index);
    const int before = db.Count();
    db.Delete(number);
    return db.Count() == before - 1 ? Cli::kSuccess : Cli::kFailure;
}

} // namespace

KAVISTO_CLI_COMMAND("delete", "DB N", deleteRecord);
