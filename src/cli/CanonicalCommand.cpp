// kavisto-cli canonical FILE OUT
// Reads a process-data file and writes its canonical text to OUT in the
// file's own text encoding: exactly the bytes an import stores as a record
// file (before encryption).

#include "CliCommand.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

namespace {

int runCanonical(const QStringList &args)
{
    for (const QString &arg : args)
        if (arg.startsWith(QLatin1String("--")))
            return Cli::UsageError(QStringLiteral("canonical: unknown option %1").arg(arg));
    if (args.size() != 2)
        return Cli::UsageError(QStringLiteral("canonical: FILE and OUT expected"));

    QByteArray bytes;
    QString error;
    if (!Cli::ReadWholeFile(args[0], bytes, error))
        return Cli::Failure(error);
    const TLineList input = TLineList::FromBytes(bytes);
    TKAV kav;
    ReadProcessData(input, kav);

    // Same encoding as the input; a character Windows-1252 lacks makes it UTF-8 with a mark.
    TLineList output;
    output.Encoding = input.Encoding;
    WriteProcessData(output, kav);
    if (!Cli::WriteWholeFile(args[1], output.ToBytes(), error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("canonical", "FILE OUT", runCanonical);
