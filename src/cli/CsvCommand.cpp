// kavisto-cli csv [--record N] [--separator C] [--decimal C] [--fahrenheit] [--inch] FILE OUT.csv
// Writes the data points of a firing as CSV: UTF-8 with byte order mark, a
// header row naming the units, one row per point. Separator "," and decimal
// "." unless given. With --record N, FILE is a database index and its record
// N (counted from 0) is written; the database is only read.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"
#include "report/MeasurementCsv.h"

#include <QCommandLineParser>

namespace {

int runCsv(const QStringList &arguments)
{
    const QString name = QStringLiteral("csv");
    QCommandLineParser parser;
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("FILE is a database; write its record N, counted from 0."),
                                    QStringLiteral("N"));
    const QCommandLineOption separator(QStringLiteral("separator"), QStringLiteral("Field separator, default \",\"."),
                                       QStringLiteral("C"));
    const QCommandLineOption decimal(QStringLiteral("decimal"), QStringLiteral("Decimal mark, default \".\"."),
                                     QStringLiteral("C"));
    const QCommandLineOption fahrenheit(QStringLiteral("fahrenheit"), QStringLiteral("Temperatures in °F."));
    const QCommandLineOption inch(QStringLiteral("inch"), QStringLiteral("Press travel in inch."));
    parser.addOptions({record, separator, decimal, fahrenheit, inch});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file, canonical text or database."));
    parser.addPositionalArgument(QStringLiteral("OUT.csv"), QStringLiteral("The CSV file to write."));
    if (const auto end = Cli::ParseCommandLine(parser, name, arguments))
        return *end;
    const auto usage = [&](const QString &message) { return Cli::CommandUsageError(parser, name, message); };

    // When --record is absent, recordNumber stays -1 and ReadProcessLines reads FILE as a
    // process-data file rather than as a database.
    int recordNumber = -1;
    if (!Cli::RecordOption(parser, record, recordNumber))
        return usage(QStringLiteral("--record expects a record number from 0"));
    TCsvFormat format;
    // Pairs each option with the field it sets, so both characters go through the same checks; an
    // option that is not given leaves format's default in place.
    for (const auto &[option, target] : {std::pair{&separator, &format.Separator}, std::pair{&decimal, &format.Decimal}}) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        // Refuses characters that would clash with CSV quoting, row breaks or the characters of a
        // number: "--decimal ;" passes, while "--separator -" or "--decimal 5" is refused.
        if (value.size() != 1 || value[0] == QLatin1Char('"') || value[0] == QLatin1Char('\n')
            || value[0] == QLatin1Char('\r') || value[0].isDigit() || value[0] == QLatin1Char('-'))
            return usage(QStringLiteral("--%1 expects one character other than a digit, \"-\", a quote or a line break")
                             .arg(option->names().constFirst()));
        *target = value[0];
    }
    // Checked after both values are settled, so "--separator ." alone fails, because it equals the
    // default decimal ".".
    if (format.Separator == format.Decimal)
        return usage(QStringLiteral("--separator and --decimal must differ"));
    format.Units = TUnits::Of(parser.isSet(fahrenheit), parser.isSet(inch));
    const QStringList files = parser.positionalArguments();
    // The positional count is checked only after the options, so a bad option value is reported
    // first.
    if (files.size() != 2)
        return usage(QStringLiteral("FILE and OUT.csv expected"));

    TLineList lines;
    QString error;
    // With no --record, FILE is read as a file; otherwise the database is opened read-only and a
    // record number past the end fails with its message.
    if (!Cli::ReadProcessLines(files[0], recordNumber, lines, error))
        return Cli::Failure(error);
    TKAV kav;
    ReadProcessData(lines, kav);
    // OUT is replaced only after the whole CSV has been written and synced, so a failure leaves
    // any earlier OUT in place.
    if (!Cli::WriteWholeFile(files[1], MeasurementCsv(kav, format), error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("csv", "[--record N] [--separator C] [--decimal C] [--fahrenheit] [--inch] FILE OUT.csv", runCsv);
