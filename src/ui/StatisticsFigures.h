#pragma once
// How the statistics window names and shows the figures of a firing: their
// captions from the string table, temperature differences in the unit the
// options choose (stored and computed in °C), ratios to the thousandth.

#include "stats/StatsRecord.h"

#include <QString>
#include <optional>

int StatsFigureCaption(TStatsFigure AFigure);
int StatsFigureDecimals(TStatsFigure AFigure);
// The value in the unit shown.
double ShownStatsValue(TStatsFigure AFigure, double AValue);
// The value as shown, with extra decimals for small numbers such as a slope;
// "---" for none.
QString StatsValueText(TStatsFigure AFigure, const std::optional<double> &AValue, int AExtraDecimals = 0);
