// kavisto-cli delete DB N: deletes record N (its index entry and its file);
// exit 1 with the (2015) message when the index cannot be written. Holds the
// database's lock while it runs (exit code 3 when another process keeps it).
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "DatabaseLockSupport.h"
#include "database/Cryptography.h"
#include "core/FileStore.h"
#include "settings/IniFile.h"

#include <QCommandLineParser>
#include <QFileInfo>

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
    const QString indexPath = QFileInfo(args[0]).absoluteFilePath();
    TDatabaseLock lock(indexPath);
    if (const int locked = Cli::LockDatabase(lock, indexPath, false); locked != Cli::kSuccess)
        return locked;
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, indexPath, TKAVDataBase::TOpenMode::Write))
        return Cli::kFailure;
    int number = 0;
    if (!Cli::RecordNumber(db, args[1], number))
        return Cli::kFailure;
    // The rewritten index keeps the form it had: encrypted unless it was plain.
    QByteArray index;
    FileStore::ReadWholeFile(db.IndexPath(), index);
    Settings().UseEncryption = index.isEmpty() || IsEncrypted(index);
    // A failed write has put its (2015) message on stderr already.
    return db.Delete(number) ? Cli::kSuccess : Cli::kFailure;
}

} // namespace

KAVISTO_CLI_COMMAND("delete", "DB N", deleteRecord);
