// kavisto-cli export DB N OUT: writes record N's file content, decrypted.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"

namespace {

int exportRecord(const QStringList &args)
{
    if (args.size() != 3)
        return Cli::UsageError();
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
