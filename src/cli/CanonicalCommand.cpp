// kavisto-cli canonical [--record N] FILE OUT
// Reads a process-data file, or with --record N record N of the database
// FILE (counted from 0), and writes its canonical text to OUT in the
// file's own text encoding: exactly the bytes an import stores as a record
// file (before encryption).

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QCommandLineParser>

namespace {

int runCanonical(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("FILE is a database; write its record N, counted from 0."),
                                          QStringLiteral("N"));
    parser.addOption(recordOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Process-data file or database to read."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Where to write its canonical text."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("canonical"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return Cli::CommandUsageError(parser, QStringLiteral("canonical"), QStringLiteral("FILE and OUT expected"));
    int record = -1;
    if (!Cli::RecordOption(parser, recordOption, record))
        return Cli::CommandUsageError(parser, QStringLiteral("canonical"),
                                      QStringLiteral("--record expects a record number from 0"));

    TLineList input;
    QString error;
    if (!Cli::ReadProcessLines(args[0], record, input, error))
        return Cli::Failure(error);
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

KAVISTO_CLI_COMMAND("canonical", "[--record N] FILE OUT", runCanonical);
