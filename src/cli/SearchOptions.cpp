/*
 * Maps the search criteria onto command-line options through one table that pairs each text
 * option's name with the TSearchCriteria field it fills, so adding, reading and checking the text
 * options all walk the same list. AddTextOptions must register them before parsing; Read and
 * AnyGiven then look the same names up on the parsed result.
 */
#include "SearchOptions.h"

namespace Cli {
namespace {

struct TTextOption {
    const char *name;
    // Pointer to member: Read assigns through it into whichever criteria object it is given.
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

} // namespace

TSearchOptions::TSearchOptions()
    : From(QStringLiteral("from"), QStringLiteral("First date (dd.mm.yyyy, blank parts as _)."), QStringLiteral("DATE"))
    , To(QStringLiteral("to"), QStringLiteral("Last date (dd.mm.yyyy, blank parts as _)."), QStringLiteral("DATE"))
    , CaseSensitive(QStringLiteral("case-sensitive"), QStringLiteral("Compare letters with their case."))
{
}

void TSearchOptions::AddTextOptions(QCommandLineParser &parser) const
{
    for (const TTextOption &option : kTextOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QStringLiteral("Text the field must contain."), QStringLiteral("T")));
}

std::optional<QString> TSearchOptions::Read(const QCommandLineParser &parser, TSearchCriteria &criteria) const
{
    for (const TTextOption &option : kTextOptions)
        criteria.*option.field = parser.value(QString::fromLatin1(option.name));
    criteria.DateStart = parser.value(From);
    criteria.DateEnd = parser.value(To);
    criteria.CaseSensitive = parser.isSet(CaseSensitive);
    // An empty date is allowed and stays empty; only a given date is checked.
    for (const QString *date : {&criteria.DateStart, &criteria.DateEnd})
        if (!date->isEmpty() && !IsSearchDateText(*date))
            return QStringLiteral("not a date (dd.mm.yyyy, blank parts as _): %1").arg(*date);
    return std::nullopt;
}

bool TSearchOptions::AnyGiven(const QCommandLineParser &parser) const
{
    for (const TTextOption &option : kTextOptions)
        if (parser.isSet(QString::fromLatin1(option.name)))
            return true;
    // --case-sensitive is not counted, since on its own it sets no criterion.
    return parser.isSet(From) || parser.isSet(To);
}

} // namespace Cli
