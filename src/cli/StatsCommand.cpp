// kavisto-cli stats DB [--by furnace|program|material|operator] [--from DATE] [--to DATE] [--csv]
// kavisto-cli stats DB --records [--from DATE] [--to DATE] [--csv]
// The firings of a database summarised: grouped with median, 10th and 90th
// percentile, trend slope and trend flag per figure, or one summary row per
// record. JSON by default, CSV with --csv. Only records in the date range
// count (records without a date always do). The database is only read; the
// summary rows are cached in the user's cache folder.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "database/Database.h"
#include "search/SearchCriteria.h"
#include "stats/StatsGroups.h"
#include "stats/StatsOutput.h"
#include "stats/StatsRun.h"

#include <QCommandLineParser>

namespace {

int runStats(const QStringList &arguments)
{
    const QString name = QStringLiteral("stats");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    const QCommandLineOption by(QStringLiteral("by"),
                                QStringLiteral("Group by furnace (default), program, material or operator."),
                                QStringLiteral("GROUPING"));
    const QCommandLineOption records(QStringLiteral("records"), QStringLiteral("One summary row per record."));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First date (dd.mm.yyyy, blank parts as _)."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last date (dd.mm.yyyy, blank parts as _)."),
                                QStringLiteral("DATE"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("CSV instead of JSON."));
    for (const QCommandLineOption &option : {by, records, from, to, csv})
        parser.addOption(option);
    if (const auto end = Cli::ParseCommandLine(parser, name, arguments))
        return *end;
    if (parser.positionalArguments().size() != 1)
        return Cli::CommandUsageError(parser, name, QStringLiteral("one DB expected"));
    if (parser.isSet(records) && parser.isSet(by))
        return Cli::CommandUsageError(parser, name, QStringLiteral("--by and --records exclude each other"));
    TStatsGrouping grouping = TStatsGrouping::Furnace;
    if (parser.isSet(by)) {
        const auto parsed = StatsGroupingFromName(parser.value(by));
        if (!parsed)
            return Cli::CommandUsageError(parser, name,
                                          QStringLiteral("--by expects furnace, program, material or operator"));
        grouping = *parsed;
    }
    const QString dateStart = parser.value(from);
    const QString dateEnd = parser.value(to);
    for (const QString &date : {dateStart, dateEnd})
        if (!date.isEmpty() && !IsSearchDateText(date))
            return Cli::CommandUsageError(parser, name,
                                          QStringLiteral("not a date (dd.mm.yyyy, blank parts as _): %1").arg(date));

    // Opened for reading only: a missing database is reported, never created.
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, parser.positionalArguments().first(), TKAVDataBase::TOpenMode::Read))
        return Cli::kFailure;

    const TStatsRunResult run = CollectStatsRecords(db);
    std::vector<TStatsRecord> chosen;
    TKAV dated;
    for (const TStatsRecord &record : run.Records) {
        dated.str60date_time = record.DateTimeText;
        if (SearchDateInRange(dated, dateStart, dateEnd))
            chosen.push_back(record);
    }
    const bool asCsv = parser.isSet(csv);
    if (parser.isSet(records))
        Cli::PrintBytes(asCsv ? StatsRecordsCsv(chosen) : StatsRecordsJson(chosen));
    else {
        const std::vector<TStatsGroup> groups = GroupStatsRecords(chosen, grouping);
        Cli::PrintBytes(asCsv ? StatsGroupsCsv(groups) : StatsGroupsJson(groups));
    }
    if (!run.Errors.isEmpty())
        return Cli::Failure(Cli::TerminalText(run.Errors.first()));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("stats", "DB [--by furnace|program|material|operator] [--records] [--from DATE] [--to DATE] [--csv]",
                    runStats);
