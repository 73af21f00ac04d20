/*
 * Turns drawing values into integers and label texts; both rounding functions throw TGraphError
 * rather than return a value the integer type cannot hold.
 */
#include "gauge/GraphFormat.h"

#include <QLocale>
#include <cmath>

int32_t GraphRound(double value)
{
    // Halves to even is the default rounding mode of nearbyint.
    if (!std::isfinite(value) || value >= 2147483647.5 || value < -2147483648.5)
        throw TGraphError("number out of range while drawing the graph");
    return static_cast<int32_t>(std::nearbyint(value));
}

int64_t GraphRound64(double value)
{
    // 9.2e18 lies just inside the int64_t range (about 9.22e18), so the cast below cannot
    // overflow.
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18)
        throw TGraphError("number out of range while drawing the graph");
    return static_cast<int64_t>(std::nearbyint(value));
}

QString GraphIntText(int64_t value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

QString GraphDecimalText(double value, int decimals, int width)
{
    QString text = QString::number(value, 'f', decimals);
    // Only needed with decimals, since zero decimals gives no point to replace.
    if (decimals > 0)
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text.rightJustified(width, QLatin1Char(' '));
}

QString GraphTimeText(int64_t seconds)
{
    if (seconds < 0 || seconds >= 432000)
        return QStringLiteral("?");
    // For example, 3725 seconds gives 62 minutes and 5 seconds, "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
