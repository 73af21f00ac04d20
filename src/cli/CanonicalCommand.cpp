// kavisto-cli canonical FILE OUT
// Reads a process-data file and writes its canonical text to OUT in the
// file's own text encoding: exactly the bytes an import stores as a record
// file (before encryption).

#include "CliCommand.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QCommandLineParser>

namespace {

int runCanonical(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Process-data file to read."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Where to write its canonical text."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("canonical"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return Cli::CommandUsageError(parser, QStringLiteral("canonical"), QStringLiteral("FILE and OUT expected"));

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
