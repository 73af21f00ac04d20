// kavisto-cli search DB [criteria]: the numbers (0-based, ascending) of the
// records that the search window would find with the same criteria, one per
// line. An option left out is an empty field.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "SearchOptions.h"
#include "search/SearchRun.h"

#include <QCommandLineParser>

namespace {

int searchRecords(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    const Cli::TSearchOptions search;
    search.AddTextOptions(parser);
    parser.addOption(search.From);
    parser.addOption(search.To);
    parser.addOption(search.CaseSensitive);
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("search"), arguments))
        return *end;
    if (parser.positionalArguments().size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("search"), QStringLiteral("DB expected"));

    TSearchCriteria criteria;
    if (const auto error = search.Read(parser, criteria))
        return Cli::CommandUsageError(parser, QStringLiteral("search"), *error);

    // Opened for reading only: a missing database is reported, never created.
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, parser.positionalArguments().first(), TKAVDataBase::TOpenMode::Read))
        return Cli::kFailure;
    const TSearchResult result = SearchDatabase(db, criteria);
    QString out;
    for (int number : result.Found)
        out += QString::number(number) + QLatin1Char('\n');
    Cli::Print(out);
    if (!result.Error.isEmpty())
        return Cli::Failure(Cli::TerminalText(result.Error));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("search", "DB [--user T] [--material T] [--program T] [--from DATE] [--to DATE] "
                              "[--device-type T] [--serial T] [--order T] [--name T] [--notice T] "
                              "[--comment T] [--case-sensitive]",
                    searchRecords);
