#pragma once
// Rounding and number texts of the graph. Rounding goes to the nearest integer
// with halves to the even neighbour; a value that has no 32-bit result (not a
// number, infinite, out of range) raises TGraphError, which ends a drawing.

#include <QString>
#include <cstdint>
#include <stdexcept>

class TGraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int32_t GraphRound(double value);
// The same for pixel positions on the way to being clamped to the plot.
int64_t GraphRound64(double value);

// A whole number right-aligned in `width` characters, at least one digit
// ("   0" for zero at width 4).
QString GraphIntText(int64_t value, int width = 0);
// A number with `decimals` decimals and the decimal separator of the system's
// number format, right-aligned in `width` characters; no digit grouping.
QString GraphDecimalText(double value, int decimals, int width = 0);
// Seconds as minutes and two-digit seconds ("7:05", "125:00"); "?" for
// anything negative or from 432000 seconds (120 hours) up.
QString GraphTimeText(int64_t seconds);
