// kavisto-cli show [--header-only] [--record N] FILE
// Reads a process-data file (furnace file or canonical text), or with
// --record N record N of the database FILE (counted from 0), and prints the
// firing data set as one JSON object. With --header-only only the job and
// device texts and the remarks are read; the keys stay the same.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/LineList.h"
#include "processdata/DataSetJson.h"
#include "processdata/ProcessData.h"

#include <QJsonDocument>

#include <QCommandLineParser>

namespace {

int runShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption headerOption(QStringLiteral("header-only"),
                                          QStringLiteral("Read only the job and device texts and the remarks."));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("FILE is a database; show its record N, counted from 0."),
                                          QStringLiteral("N"));
    parser.addOption(headerOption);
    parser.addOption(recordOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file, canonical text or database."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("show"), arguments))
        return *end;
    const bool headerOnly = parser.isSet(headerOption);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("show"), QStringLiteral("exactly one FILE expected"));
    int record = -1;
    if (!Cli::RecordOption(parser, recordOption, record))
        return Cli::CommandUsageError(parser, QStringLiteral("show"), QStringLiteral("--record expects a record number from 0"));

    TLineList lines;
    QString error;
    if (!Cli::ReadProcessLines(files.first(), record, lines, error))
        return Cli::Failure(error);
    TKAV kav;
    if (headerOnly)
        ReadProcessHeader(lines, kav);
    else
        ReadProcessData(lines, kav);
    Cli::PrintBytes(QJsonDocument(DataSetToJson(kav)).toJson(QJsonDocument::Indented));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("show", "[--header-only] [--record N] FILE", runShow);
