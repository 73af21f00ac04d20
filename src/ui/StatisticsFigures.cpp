/*
 * Gives each statistics figure its caption string id, its decimal count and its shown value. The
 * two deviation figures count as temperatures, and the others are shown as plain numbers.
 */
#include "StatisticsFigures.h"

#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QLocale>

namespace {

bool isTemperature(TStatsFigure AFigure)
{
    return AFigure == TStatsFigure::HoldDeviation || AFigure == TStatsFigure::RmsDeviation;
}

} // namespace

int StatsFigureCaption(TStatsFigure AFigure)
{
    switch (AFigure) {
    case TStatsFigure::HoldDeviation: return rszStatsFigureHold;
    case TStatsFigure::RampRatio: return rszStatsFigureRamp;
    case TStatsFigure::VacuumRatio: return rszStatsFigureVacuum;
    case TStatsFigure::RmsDeviation: return rszStatsFigureRms;
    }
    // Reached only for a value outside the four enum cases.
    return rszStatsFigureRms;
}

int StatsFigureDecimals(TStatsFigure AFigure)
{
    // Ratios get three decimals, so 0.9876 shows as 0.988.
    return isTemperature(AFigure) ? 1 : 3;
}

double ShownStatsValue(TStatsFigure AFigure, double AValue)
{
    // A difference of temperatures: no offset, only the scale.
    return isTemperature(AFigure) && Settings().UnitsTemperature == 1 ? AValue * 9 / 5 : AValue;
}

QString StatsValueText(TStatsFigure AFigure, const std::optional<double> &AValue, int AExtraDecimals)
{
    if (!AValue)
        return QStringLiteral("---");
    // An extra decimal turns a deviation slope's 1 into 2.
    return QLocale().toString(ShownStatsValue(AFigure, *AValue), 'f', StatsFigureDecimals(AFigure) + AExtraDecimals);
}
