#pragma once
// The texts of a record's program parameters as the record view shows them:
// temperatures and rates in the chosen unit, times as minutes and seconds,
// pressures in bar. Shared by the record view and the firing report, so that
// paper and screen never disagree.

#include "core/Units.h"

#include <QString>
#include <cstdint>

// "---": a value that does not exist or cannot be computed.
QString MissingValueText();

// A temperature in °C as shown: "%d" of °C or of rounded °F.
QString ProgramTemperatureText(int32_t celsius, const TUnits &units);
// A rate in degrees per minute: under °F the size of a degree changes but a
// rate has no zero point to shift, so 60 °C/min is 108 °F/min.
int ProgramSlewRate(int32_t celsiusPerMinute, const TUnits &units);
// The slew rate as shown; a stored "---" (a ramp without duration) stays.
QString ProgramSlewRateText(const QString &storedText, int32_t celsiusPerMinute, const TUnits &units);
// Thousandths of a bar as bar with one decimal, with the user's decimal separator.
QString ProgramPressureText(int32_t thousandths);
QString ProgramTimeText(int32_t seconds);
QString ProgramIntegerText(int32_t value);

// A stored sintering value: shown as stored, except that under °F a text that
// is the plain decimal form of its number is converted like the ceramic
// values. "---" and empty texts stay as they are.
QString SinteringTemperatureText(const QString &text, int32_t number, const TUnits &units);
QString SinteringSlewRateText(const QString &text, int32_t number, const TUnits &units);
