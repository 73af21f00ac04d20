#include "report/ProgramValueText.h"

#include "core/Utilities.h"
#include "processdata/ProcessData.h"

#include <QLocale>
#include <algorithm>
#include <limits>

QString MissingValueText()
{
    return QStringLiteral("---");
}

namespace {

int ShownTemperature(int32_t celsius, bool fahrenheit)
{
    if (!fahrenheit)
        return celsius;
    // Clamped: the largest stored values would not fit an int as °F.
    const double shown = RoundHalfEven(CelsiusToFahrenheit(celsius));
    return static_cast<int>(std::clamp(shown, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

} // namespace

QString ProgramTemperatureText(int32_t celsius, bool fahrenheit)
{
    return QString::asprintf("%d", ShownTemperature(celsius, fahrenheit));
}

int ProgramSlewRate(int32_t celsiusPerMinute, bool fahrenheit)
{
    if (!fahrenheit)
        return celsiusPerMinute;
    return static_cast<int>(RoundHalfEven(celsiusPerMinute * 9.0 / 5.0));
}

QString ProgramSlewRateText(const QString &storedText, int32_t celsiusPerMinute, bool fahrenheit)
{
    if (storedText == MissingValueText())
        return storedText;
    return QString::asprintf("%d", ProgramSlewRate(celsiusPerMinute, fahrenheit));
}

QString ProgramPressureText(int32_t thousandths)
{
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

QString SinteringTemperatureText(const QString &text, int32_t number, bool fahrenheit)
{
    if (fahrenheit && text == QString::number(number))
        return QString::number(ShownTemperature(number, true));
    return text;
}

QString SinteringSlewRateText(const QString &text, int32_t number, bool fahrenheit)
{
    if (fahrenheit && text == QString::number(number))
        return QString::number(ProgramSlewRate(number, true));
    return text;
}
