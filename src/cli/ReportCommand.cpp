// kavisto-cli report FILE OUT.pdf [--record N]... [--all] [--from DATE] [--to DATE]
//                    [search criteria] [--language de|en|fr] [--fahrenheit] [--inch]
//                    [--lab-name T] [--lab-address T]...
// Writes firing reports, one A4 page per firing, into one PDF. Without an
// option that picks records, FILE is a furnace file (or canonical text) and
// the PDF has its one page. With --record (repeatable, counted from 0),
// --all, a date or a text criterion, FILE is a database, read only, and the
// PDF holds the chosen records in database order: the --record numbers (or
// all records) that also meet the criteria, as `search` finds them.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "SearchOptions.h"
#include "core/LineList.h"
#include "core/ResourceStrings.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "report/ReportPdfWriter.h"
#include "search/SearchRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <set>

#ifndef KAVISTO_DATA_FROM_BIN
// The data folder relative to the executable's folder, searched second for a language module; a
// build may define its own.
#define KAVISTO_DATA_FROM_BIN "../share/kavisto"
#endif

namespace {

// Loads the module of the language; German is built in.
bool SelectLanguage(const QString &language)
{
    ResetStringTable();
    if (language == QLatin1String("de"))
        return true;
    // Every code but en maps to FRA; runReport has already refused anything other than de, en and
    // fr.
    const QString code = language == QLatin1String("en") ? QStringLiteral("ENU") : QStringLiteral("FRA");
    const QString folder = QCoreApplication::applicationDirPath();
    // The executable's folder is tried first, then the data folder, and the first where the module
    // loads wins. A binary in /opt/k/bin with the default path looks in /opt/k/bin, then
    // /opt/k/share/kavisto.
    for (const QString &candidate :
         {folder, QDir::cleanPath(folder + QStringLiteral("/") + QStringLiteral(KAVISTO_DATA_FROM_BIN))})
        if (LoadLanguageModule(candidate, code))
            return true;
    // Neither place held the module; runReport turns this into a failure naming the language.
    return false;
}

int runReport(const QStringList &arguments)
{
    const QString name = QStringLiteral("report");
    QCommandLineParser parser;
    // Lets a single-dash word such as -all or -user T be read as the long option rather than as a
    // cluster of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("FILE is a database; report its record N, counted from 0 "
                                                   "(repeatable)."),
                                    QStringLiteral("N"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("FILE is a database; report every record."));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Language of the report: de (default), en or fr."),
                                      QStringLiteral("de|en|fr"));
    const QCommandLineOption fahrenheit(QStringLiteral("fahrenheit"), QStringLiteral("Temperatures in °F."));
    const QCommandLineOption inch(QStringLiteral("inch"), QStringLiteral("Lengths in inch."));
    const QCommandLineOption labName(QStringLiteral("lab-name"), QStringLiteral("The lab's name at the head."),
                                     QStringLiteral("T"));
    const QCommandLineOption labAddress(QStringLiteral("lab-address"),
                                        QStringLiteral("A line of the lab's address at the head (repeatable)."),
                                        QStringLiteral("T"));
    // Shared with the search command, so the criteria options take the same names and are read the
    // same way.
    const Cli::TSearchOptions search;
    parser.addOptions({record, all, search.From, search.To});
    search.AddTextOptions(parser);
    parser.addOptions({search.CaseSensitive, language, fahrenheit, inch, labName, labAddress});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file, canonical text or database."));
    parser.addPositionalArgument(QStringLiteral("OUT.pdf"), QStringLiteral("The PDF to write."));
    if (const auto end = Cli::ParseCommandLine(parser, name, arguments))
        return *end;
    const auto usage = [&](const QString &message) { return Cli::CommandUsageError(parser, name, message); };

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usage(QStringLiteral("FILE and OUT.pdf expected"));
    // A set, so a repeated --record N gives one page, and the pages follow ascending record order
    // whatever order the options came in.
    std::set<int> picked;
    for (const QString &value : parser.values(record)) {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || number < 0)
            return usage(QStringLiteral("--record expects a record number from 0"));
        picked.insert(number);
    }
    TSearchCriteria criteria;
    // A malformed date ends as a usage error before the language module or any file is read.
    if (const auto error = search.Read(parser, criteria))
        return usage(*error);
    // Only field texts and dates count, so --case-sensitive alone does not turn FILE into a
    // database.
    const bool anyCriterion = search.AnyGiven(parser);
    const QString languageCode = parser.isSet(language) ? parser.value(language) : QStringLiteral("de");
    if (languageCode != QLatin1String("de") && languageCode != QLatin1String("en")
        && languageCode != QLatin1String("fr"))
        return usage(QStringLiteral("--language expects de, en or fr"));
    if (!SelectLanguage(languageCode))
        return Cli::Failure(QStringLiteral("report: the language module for %1 was not found").arg(languageCode));

    TReportOptions options;
    options.Units = TUnits::Of(parser.isSet(fahrenheit), parser.isSet(inch));
    options.LabName = parser.value(labName);
    options.LabAddress = parser.values(labAddress);
    const QString input = files[0];
    const QString output = files[1];
    // Any option that picks records makes FILE a database; --material X alone, for instance,
    // starts from every record and keeps those that match.
    const bool fromDatabase = !picked.empty() || parser.isSet(all) || anyCriterion;

    QString error;
    TReportResult result;
    if (!fromDatabase) {
        TLineList lines;
        // -1 asks for FILE itself as process data, not a database record.
        if (!Cli::ReadProcessLines(input, -1, lines, error))
            return Cli::Failure(error);
        TReportSource source;
        source.Count = 1;
        // The single page ignores the index; the lambda holds lines and input by reference, so
        // both must live until WriteFiringReportPdf returns.
        source.Read = [&](int, TKAV &kav, QString &sourceFile, QString &) {
            ReadProcessData(lines, kav);
            sourceFile = QFileInfo(input).fileName();
            return true;
        };
        result = WriteFiringReportPdf(output, source, options, {}, error);
    } else {
        Cli::TStderrSink sink;
        TKAVDataBase db(&sink);
        if (!Cli::OpenDatabase(db, input, TKAVDataBase::TOpenMode::Read))
            return Cli::kFailure;
        // Every picked number is checked before a page is written: --record 7 on a database of 5
        // records fails and names the count 5.
        for (int number : picked)
            if (number >= db.Count())
                return Cli::Failure(QStringLiteral("%1 has %2 records; there is no record %3")
                                        .arg(input).arg(db.Count()).arg(number));
        std::vector<int> numbers;
        // Without --record the candidates are all records, which covers both --all and a criterion
        // given alone.
        if (picked.empty())
            for (int i = 0; i < db.Count(); ++i)
                numbers.push_back(i);
        else
            numbers.assign(picked.begin(), picked.end());
        // The criteria narrow the candidates rather than replace them: --record 2 --record 5 with
        // only record 5 matching leaves just 5.
        if (anyCriterion) {
            const TSearchResult found = SearchDatabase(db, criteria);
            if (!found.Error.isEmpty())
                return Cli::Failure(Cli::TerminalText(found.Error));
            // A set for the lookups; numbers keeps its ascending order and only loses members.
            const std::set<int> matching(found.Found.begin(), found.Found.end());
            std::erase_if(numbers, [&](int number) { return !matching.contains(number); });
        }
        // Nothing is written when every candidate failed the criteria or the database holds no
        // records.
        if (numbers.empty())
            return Cli::Failure(QStringLiteral("report: no record of %1 was chosen; nothing written").arg(input));
        TReportSource source;
        source.Count = int(numbers.size());
        // i counts pages from 0 to Count-1 and is mapped through numbers to the database record;
        // RecordBytes fills readError when that record cannot be read.
        source.Read = [&](int i, TKAV &kav, QString &sourceFile, QString &readError) {
            QByteArray bytes;
            if (!db.RecordBytes(numbers[size_t(i)], bytes, &readError))
                return false;
            ReadProcessData(TLineList::FromBytes(bytes), kav);
            // sourceFile gets the record's source name, the one list prints, not the database
            // path.
            sourceFile = db.RecordOrgName(numbers[size_t(i)]);
            return true;
        };
        result = WriteFiringReportPdf(output, source, options, {}, error);
    }
    // Any result but Written fails with the error text the writer set.
    if (result != TReportResult::Written)
        return Cli::Failure(Cli::TerminalText(error));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_GUI_COMMAND("report",
                        "[--record N]... [--all] [--from DATE] [--to DATE] [--user T] [--material T] "
                        "[--program T] [--device-type T] [--serial T] [--order T] [--name T] [--notice T] "
                        "[--comment T] [--case-sensitive] [--language de|en|fr] [--fahrenheit] [--inch] "
                        "[--lab-name T] [--lab-address T]... FILE OUT.pdf",
                        runReport);
