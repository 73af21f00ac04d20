// kavisto-cli analyze [--record N] FILE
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

#include <QCommandLineParser>

namespace {

int runAnalyze(const QStringList &arguments)
{
    const QString name = QStringLiteral("analyze");
    QCommandLineParser parser;
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                    QStringLiteral("FILE is a database; analyse its record N, counted from 0."),
                                    QStringLiteral("N"));
    parser.addOption(recordOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file, canonical text or database."));
    if (const auto end = Cli::ParseCommandLine(parser, name, arguments))
        return *end;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return Cli::CommandUsageError(parser, name, QStringLiteral("one FILE expected"));
    const QString recordText = parser.isSet(recordOption) ? parser.value(recordOption) : QString();

    TLineList lines;
    if (recordText.isNull()) {
        QByteArray bytes;
        QString reason;
        if (const auto status = FileStore::ReadFile(files[0], bytes, &reason); status != FileStore::TReadStatus::Ok)
            return Cli::Failure(Cli::ReadFailureText(status, files[0], reason));
        lines = TLineList::FromBytes(bytes);
    } else {
        bool isNumber = false;
        if (recordText.toInt(&isNumber) < 0 || !isNumber)
            return Cli::CommandUsageError(parser, name, QStringLiteral("--record expects a record number from 0"));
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

KAVISTO_CLI_COMMAND("analyze", "[--record N] FILE", runAnalyze);
