// kavisto-cli show [--header-only] FILE
// Reads a process-data file (furnace file or canonical text) and prints the
// firing data set as one JSON object. With --header-only only the job and
// device texts and the remarks are read; the keys stay the same.

#include "CliCommand.h"
#include "core/LineList.h"
#include "processdata/DataSetJson.h"
#include "processdata/ProcessData.h"

#include <QJsonDocument>

namespace {

int runShow(const QStringList &args)
{
    bool headerOnly = false;
    QStringList files;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--header-only") && !headerOnly)
            headerOnly = true;
        else if (arg.startsWith(QLatin1String("--")))
            return Cli::UsageError(QStringLiteral("show: unknown option %1").arg(arg));
        else
            files.append(arg);
    }
    if (files.size() != 1)
        return Cli::UsageError(QStringLiteral("show: exactly one FILE expected"));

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
