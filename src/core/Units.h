#pragma once
// The units values are shown in, and the conversions and unit texts that go
// with them. Stored values are always °C and millimetre-based; conversion
// happens only when a value is shown, with the units handed in by whoever
// shows it (the main window takes them from the settings, the command line
// from its options), so that no drawing or text depends on global state.

#include <QString>
#include <cstdint>

double CelsiusToFahrenheit(double value);
double MillimetreToInch(double value);

struct TUnits {
    // The codes as the settings keep them (UnitsTemperature, UnitsLenght):
    // 1 shows °F and inch, anything else °C and mm.
    int Temperature = 0;
    int Length = 0;

    static TUnits Of(bool fahrenheit, bool inch) { return TUnits{fahrenheit ? 1 : 0, inch ? 1 : 0}; }

    bool Fahrenheit() const { return Temperature == 1; }
    bool Inch() const { return Length == 1; }

    // The temperature as shown: rounded °F (halves to the even neighbour,
    // clamped to int), else the value unchanged.
    int DisplayTemperature(int celsius) const;
    // The same, not rounded.
    double DisplayTemperatureExact(double celsius) const;
    // A difference of temperatures or a rate: °F steps are 9/5 of °C steps,
    // there is no zero point to shift.
    double DisplayTemperatureStep(double celsius) const;
    // A slew rate in degrees per minute as shown, rounded like temperatures:
    // 60 °C/min is 108 °F/min.
    int DisplaySlewRate(int32_t celsiusPerMinute) const;
    // The length as shown: inch, not rounded, else unchanged. The scale of
    // the input stays (tenths of a millimetre give tenths of an inch).
    double DisplayLength(int value) const;

    // "°C" or "°F", "mm" or "in", and the rate unit "°C/min" or "°F/min",
    // from the string table of the current language.
    QString TemperatureText() const;
    QString LengthText() const;
    QString SlewRateText() const;

    friend bool operator==(const TUnits &, const TUnits &) = default;
};
