/*
 * Converts stored Celsius and millimetre values into the display units that TUnits selects, and
 * builds the matching unit labels from the numbered string table. Whole-number results go through
 * RoundHalfEven, while the exact and step variants stay as doubles.
 */
#include "Units.h"

#include "ResourceStrings.h"
#include "Utilities.h"

#include <algorithm>
#include <limits>

double CelsiusToFahrenheit(double value)
{
    return value * 9.0 / 5.0 + 32.0;
}

double MillimetreToInch(double value)
{
    return value / 25.4;
}

int TUnits::DisplayTemperature(int celsius) const
{
    if (!Fahrenheit())
        return celsius;
    // Clamped: the largest stored values would not fit an int as °F.
    const double fahrenheit = RoundHalfEven(CelsiusToFahrenheit(celsius));
    return static_cast<int>(std::clamp(fahrenheit, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

double TUnits::DisplayTemperatureExact(double celsius) const
{
    return Fahrenheit() ? CelsiusToFahrenheit(celsius) : celsius;
}

double TUnits::DisplayTemperatureStep(double celsius) const
{
    // A temperature difference has no 32-degree offset, so a step of 10 °C becomes 18 °F.
    return Fahrenheit() ? celsius * 9.0 / 5.0 : celsius;
}

int TUnits::DisplaySlewRate(int32_t celsiusPerMinute) const
{
    if (!Fahrenheit())
        return celsiusPerMinute;
    // For example, 3 °C/min scales to 5.4 and rounds to 5 °F/min.
    return static_cast<int>(RoundHalfEven(DisplayTemperatureStep(celsiusPerMinute)));
}

double TUnits::DisplayLength(int value) const
{
    // Inches stay fractional, so 10 mm gives about 0.394.
    if (!Inch())
        return value;
    return MillimetreToInch(value);
}

QString TUnits::TemperatureText() const
{
    return LoadResString(Fahrenheit() ? rszUnitFahrenheit : rszUnitCelsius);
}

QString TUnits::LengthText() const
{
    return LoadResString(Inch() ? rszUnitInch : rszUnitMillimetre);
}

QString TUnits::SlewRateText() const
{
    return TemperatureText() + QStringLiteral("/") + LoadResString(rszUnitMinutes);
}
