// kavisto-cli show [--header-only] FILE
// Reads a process-data file (furnace file or canonical text) and prints the
// firing data set as one JSON object. With --header-only only the job and
// device texts and the remarks are read; the keys stay the same.

#include "CliCommand.h"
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
    parser.addOption(headerOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file or canonical text."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("show"), arguments))
        return *end;
    const bool headerOnly = parser.isSet(headerOption);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("show"), QStringLiteral("exactly one FILE expected"));

    QByteArray bytes;
    QString error;
    if (!Cli::ReadWholeFile(files.first(), bytes, error))
        return Cli::Failure(error);
    const TLineList lines = TLineList::FromBytes(bytes);
    TKAV kav;
    if (headerOnly)
        ReadProcessHeader(lines, kav);
    else
        ReadProcessData(lines, kav);
    Cli::PrintBytes(QJsonDocument(DataSetToJson(kav)).toJson(QJsonDocument::Indented));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("show", "[--header-only] FILE", runShow);
