/*
 * Formats program values as text. Temperatures and rates go through TUnits, pressure uses the
 * user's decimal separator, and the sintering helpers convert only texts that match their stored
 * number.
 */
#include "report/ProgramValueText.h"

#include "core/Utilities.h"
#include "processdata/ProcessData.h"

#include <QLocale>

QString MissingValueText()
{
    return QStringLiteral("---");
}

QString ProgramTemperatureText(int32_t celsius, const TUnits &units)
{
    return QString::asprintf("%d", units.DisplayTemperature(celsius));
}

int ProgramSlewRate(int32_t celsiusPerMinute, const TUnits &units)
{
    return units.DisplaySlewRate(celsiusPerMinute);
}

QString ProgramSlewRateText(const QString &storedText, int32_t celsiusPerMinute, const TUnits &units)
{
    if (storedText == MissingValueText())
        return storedText;
    return QString::asprintf("%d", ProgramSlewRate(celsiusPerMinute, units));
}

QString ProgramPressureText(int32_t thousandths)
{
    // For example, 2500 thousandths gives "2.5", and the dot then becomes the locale's mark, such
    // as "2,5".
    QString text = QString::asprintf("%2.1f", thousandths / 1000.0);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString ProgramTimeText(int32_t seconds)
{
    return FormatSeconds(seconds);
}

QString ProgramIntegerText(int32_t value)
{
    return QString::asprintf("%d", value);
}

QString SinteringTemperatureText(const QString &text, int32_t number, const TUnits &units)
{
    // For example, text "850" with number 850 is converted under °F, while a text differing from
    // its number's plain form is returned unchanged.
    if (units.Fahrenheit() && text == QString::number(number))
        return QString::number(units.DisplayTemperature(number));
    return text;
}

QString SinteringSlewRateText(const QString &text, int32_t number, const TUnits &units)
{
    if (units.Fahrenheit() && text == QString::number(number))
        return QString::number(units.DisplaySlewRate(number));
    return text;
}
