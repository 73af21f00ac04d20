#pragma once
// The search window's criteria as command-line options, for every command
// that picks records with them (search, report): the field texts, the date
// range and case sensitivity, read into one TSearchCriteria.

#include "search/SearchCriteria.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace Cli {

class TSearchOptions {
public:
    TSearchOptions();

    // --user, --material, ... --comment: "Text the field must contain."
    void AddTextOptions(QCommandLineParser &parser) const;
    const QCommandLineOption From;
    const QCommandLineOption To;
    const QCommandLineOption CaseSensitive;

    // Fills criteria from the parsed options. A date the search window's
    // field could not hold is refused rather than read part by part
    // ("2024-03-15" would give day 20): the usage message says which.
    std::optional<QString> Read(const QCommandLineParser &parser, TSearchCriteria &criteria) const;
    // Whether a field text or a date was given.
    bool AnyGiven(const QCommandLineParser &parser) const;
};

} // namespace Cli
