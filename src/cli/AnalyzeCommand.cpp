// kavisto-cli analyze FILE [--record N]
// Compares the measured firing of a process-data file (furnace file or
// canonical text) with its program and prints the analysis as JSON: per step
// and per heating ramp, the whole-firing figures and the warnings. With
// --record N, FILE is a database index and its record N (counted from 0) is
// analysed; the database is only read, never created.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "analysis/AnalysisJson.h"
#include "analysis/FiringAnalysis.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

namespace {

int runAnalyze(const QStringList &args)
{
    QStringList files;
    QString recordText;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--record")) {
            if (i + 1 >= args.size())
                return Cli::UsageError(QStringLiteral("analyze: --record expects a record number from 0"));
            recordText = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Cli::UsageError(QStringLiteral("analyze: unknown option %1").arg(args[i]));
        } else {
            files.append(args[i]);
        }
    }
    if (files.size() != 1)
        return Cli::UsageError(QStringLiteral("analyze: one FILE expected"));

    TLineList lines;
    if (recordText.isNull()) {
        QByteArray bytes;
        QString error;
        if (!Cli::ReadWholeFile(files[0], bytes, error))
            return Cli::Failure(error);
        lines = TLineList::FromBytes(bytes);
    } else {
        bool isNumber = false;
        if (recordText.toInt(&isNumber) < 0 || !isNumber)
            return Cli::UsageError(QStringLiteral("analyze: --record expects a record number from 0"));
        TKAVDataBase database;
        int record = 0;
        if (!Cli::OpenDatabase(database, files[0], TKAVDataBase::TOpenMode::Read)
            || !Cli::RecordNumber(database, recordText, record))
            return Cli::kFailure;
        bool ok = false;
        QString error;
        lines = database.GetRecord(record, &ok, &error);
        if (!ok)
            return Cli::Failure(error.isEmpty() ? QStringLiteral("cannot read record %1").arg(record) : Cli::TerminalText(error));
    }
    TKAV kav;
    ReadProcessData(lines, kav);
    Cli::PrintBytes(AnalysisToJson(AnalyseFiring(kav)));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("analyze", "FILE [--record N]", runAnalyze);
