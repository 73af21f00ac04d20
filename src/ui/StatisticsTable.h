#pragma once
// The group table of the statistics window: per group its name, the number
// of firings and of those with warnings, the chosen figure's median, 10 % and
// 90 % values and trend per 30 days, and the figures that drift. Numbers sort
// as numbers; the rows of drifting groups have kStatsFlaggedRow behind them.

#include "stats/StatsGroups.h"

#include <QColor>
#include <QString>
#include <vector>

class QTableWidget;

inline const QColor kStatsFlaggedRow(255, 205, 205);

// Sets the column captions from the string table.
void SetUpStatisticsTable(QTableWidget *ATable);
// Fills the table and selects the group named AKeep, or when it has none the
// first drifting group, or the first one; no selection signal is sent.
void FillStatisticsTable(QTableWidget *ATable, const std::vector<TStatsGroup> &AGroups, TStatsFigure AFigure,
                         const QString &AKeep);
// The name of the selected group; empty without one.
QString SelectedStatisticsGroup(const QTableWidget *ATable);
