/*
 * Turns a firing's data points into CSV text. CsvFormatForLanguage picks the separator and decimal
 * mark from a language code, Field quotes a cell where needed, and Number writes fixed-point
 * values with the chosen mark. MeasurementCsv writes the header row, then one CRLF-ended row per
 * data point, pairing the i-th point with the i-th value from SetPointsAtPoints.
 */
#include "report/MeasurementCsv.h"

#include "analysis/ProgramTimeline.h"
#include "core/ResourceStrings.h"
#include "report/ProgramValueText.h"

#include <cmath>

TCsvFormat CsvFormatForLanguage(const QString &languageCode)
{
    TCsvFormat format;
    // Only the first two letters count, case-folded, so "de_AT" and "FR" both select ";" and ",";
    // any other code keeps the struct's defaults.
    const QString code = languageCode.left(2).toLower();
    if (code == QLatin1String("de") || code == QLatin1String("fr")) {
        format.Separator = QLatin1Char(';');
        format.Decimal = QLatin1Char(',');
    }
    return format;
}

namespace {

// A field as spreadsheets read it back: quoted when it holds the separator,
// a quote or a line break, quotes doubled.
QString Field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Number(double value, int decimals, QChar decimal)
{
    // QString::number always writes a dot whatever the locale, so the dot is swapped for the
    // chosen mark afterwards.
    QString text = QString::number(value, 'f', decimals);
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

} // namespace

QByteArray MeasurementCsv(const TKAV &kav, const TCsvFormat &format)
{
    const QChar sep = format.Separator;
    const TUnits &units = format.Units;
    const QString temperatureUnit = units.TemperatureText();
    const QString lengthUnit = units.LengthText();
    const QStringList header{LoadResString(rszCsvTime),
                             FormatResString(rszCsvTemperature, temperatureUnit),
                             LoadResString(rszCsvVacuum),
                             LoadResString(rszCsvPressure),
                             FormatResString(rszCsvTravel, lengthUnit),
                             FormatResString(rszCsvSetPoint, temperatureUnit)};
    QString text;
    QStringList fields;
    for (const QString &name : header)
        fields << Field(name, sep);
    text += fields.join(sep) + QStringLiteral("\r\n");

    const std::vector<double> setPoints = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    const auto &points = kav.BurnDataPoints.Items();
    for (size_t i = 0; i < points.size(); ++i) {
        const TBurnDataPoint &point = points[i];
        // Stored travel is divided by 10 for millimetres and compression by 1000 for bar; for
        // example 125 gives 12.5 mm, or 12.5 / 25.4 = 0.492 inch at three decimals.
        const double travelMm = point.iBDP_PressDistance / 10.0;
        QString setPoint;
        // The set-point cell stays empty when the list is shorter than the points or holds NaN at
        // this index.
        if (i < setPoints.size() && !std::isnan(setPoints[i]))
            setPoint = Number(units.DisplayTemperatureExact(setPoints[i]), 1, format.Decimal);
        // Time, vacuum and temperature are integer texts with no decimal mark, so only pressure,
        // travel and set point follow format.Decimal.
        const QString row[] = {QString::number(point.iBDP_TimeStamp),
                               ProgramTemperatureText(point.iBDP_Temperature, units),
                               QString::number(point.iBDP_Vacuum),
                               Number(point.iBDP_Compression / 1000.0, 3, format.Decimal),
                               units.Inch() ? Number(travelMm / 25.4, 3, format.Decimal)
                                                 : Number(travelMm, 1, format.Decimal),
                               setPoint};
        fields.clear();
        for (const QString &value : row)
            fields << Field(value, sep);
        text += fields.join(sep) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
