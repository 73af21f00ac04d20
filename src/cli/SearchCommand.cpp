// kavisto-cli search DB [criteria]: the numbers (0-based, ascending) of the
// records that the search window would find with the same criteria, one per
// line. An option left out is an empty field.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "search/SearchRun.h"

#include <QCommandLineParser>

namespace {

struct TTextOption {
    const char *name;
    QString TSearchCriteria::*field;
};

constexpr TTextOption kTextOptions[] = {
    {"user", &TSearchCriteria::User},
    {"material", &TSearchCriteria::Material},
    {"program", &TSearchCriteria::Program},
    {"device-type", &TSearchCriteria::DeviceType},
    {"serial", &TSearchCriteria::SerialNo},
    {"order", &TSearchCriteria::OrderNo},
    {"name", &TSearchCriteria::Name},
    {"notice", &TSearchCriteria::Notice},
    {"comment", &TSearchCriteria::Comment},
};

int searchRecords(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    for (const TTextOption &option : kTextOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QStringLiteral("Text the field must contain."), QStringLiteral("T")));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First date (dd.mm.yyyy, blank parts as _)."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last date (dd.mm.yyyy, blank parts as _)."),
                                QStringLiteral("DATE"));
    const QCommandLineOption caseSensitive(QStringLiteral("case-sensitive"),
                                           QStringLiteral("Compare letters with their case."));
    parser.addOption(from);
    parser.addOption(to);
    parser.addOption(caseSensitive);
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("search"), arguments))
        return *end;
    if (parser.positionalArguments().size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("search"), QStringLiteral("DB expected"));

    TSearchCriteria criteria;
    for (const TTextOption &option : kTextOptions)
        criteria.*option.field = parser.value(QString::fromLatin1(option.name));
    criteria.DateStart = parser.value(from);
    criteria.DateEnd = parser.value(to);
    criteria.CaseSensitive = parser.isSet(caseSensitive);
    // A date the search window's field could not hold is refused rather than
    // read part by part ("2024-03-15" would give day 20).
    for (const QString *date : {&criteria.DateStart, &criteria.DateEnd})
        if (!date->isEmpty() && !IsSearchDateText(*date))
            return Cli::CommandUsageError(parser, QStringLiteral("search"),
                                          QStringLiteral("not a date (dd.mm.yyyy, blank parts as _): %1").arg(*date));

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
