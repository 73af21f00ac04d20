#pragma once
// The data points of a firing as CSV for a spreadsheet: UTF-8 with a byte
// order mark (so umlauts open correctly), a header row naming the units and
// one row per point: time in seconds, temperature, vacuum in percent,
// pressure in bar, press travel in mm or inch, and the programmed
// temperature at that point (empty where the program has none).

#include "core/DataTypes.h"
#include "core/Units.h"

#include <QByteArray>
#include <QChar>
#include <QString>

struct TCsvFormat {
    QChar Separator = QLatin1Char(',');
    QChar Decimal = QLatin1Char('.');
    TUnits Units;
};

// The spreadsheet habits of an interface language ("de", "en", "fr" or a
// locale name starting with one): German and French ";" and ",", else "," and ".".
TCsvFormat CsvFormatForLanguage(const QString &languageCode);

QByteArray MeasurementCsv(const TKAV &kav, const TCsvFormat &format);
